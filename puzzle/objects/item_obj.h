#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/template/persistent_event.h"
#include "engine/tween/tween.h"
#include "puzzle/state/match_types.h"

namespace GameConfig {
struct Game_Level_ItemCfg;
}
namespace eng {
class Transform;
namespace physics {
class Rigidbody;
class HingeJoint;
}  // namespace physics
namespace render {
class Material;
class MeshRenderer;
}  // namespace render
}  // namespace eng

namespace Orvane {

class NailObj;

// A plate held to the model by nails. It hangs on a hinge around its last nail
// and falls when it has none.
class ItemObj : public eng::Component {
public:
    static constexpr float kHideBeyond = 30.0f;

    // How see-through the plate is while pressed, when the model names no materials for it.
    static constexpr float kSeeThroughAlpha = 0.35f;
    // The unlock flash: alpha up, down and up again, then the plate's own look.
    static constexpr float kFlashIn = 0.05f;
    static constexpr float kFlashOut = 0.25f;
    static constexpr float kFlashBack = 0.25f;

    eng::PersistentEvent unlockEvent;  // when it unlocks
    eng::PersistentEvent breakEvent;   // when it breaks free by losing its last nail
    bool hingeJointEnable = true;
    // the see-through materials by name (template "tMats"); none: made from the plate's own look
    std::vector<std::string> tMatNames;
    // set by a conveyor belt on the item
    bool isConveyor = false;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void Init(const GameConfig::Game_Level_ItemCfg* itemCfg, bool isRandomColor);
    void InitRandom(const GameConfig::Game_Level_ItemCfg* itemCfg, const std::vector<MatchColorType>& nailColorList,
                    bool isRandomColor);
    bool SelectNail(NailObj* nail);
    void BreakItem();
    bool IsCanBreak() const;
    int GetNailObjNum() const { return static_cast<int>(nailObjList_.size()); }
    std::vector<NailObj*> GetNormalNailObjs(int n) const;
    void Register(bool enable);
    void SetNailUnLock(bool isUnLock);
    // The see-through look while the player presses the plate, its nails with it.
    void SetMeshFocus(bool active);
    // The random cube colour's second set (or any other) as the see-through look.
    void SetSeeThroughMaterials(const std::vector<std::shared_ptr<eng::render::Material>>& mats);
    const std::vector<std::shared_ptr<eng::render::Material>>& TMats() const { return tMats_; }
    const std::vector<std::shared_ptr<eng::render::Material>>& OMats() const { return oMats_; }
    eng::render::MeshRenderer* MeshRenderer() const { return meshRenderer_; }
    // Unlocks an item whose prerequisites are not in the level, so it cannot wait for ever.
    void ForceUnlock();

    // Set by the driver while the model turns, for the turning push of falling plates.
    static bool& StartRotate();
    static float& RotateDelta();
    // The driver's turning node (LevelManager::Model), the centre of the push.
    static eng::Transform*& TurningModel();
    void FixedUpdate() override;
    void SetRotateForceEnable(bool enable) { enableRotateForce = enable; }
    bool enableRotateForce = true;

    ItemObjState State() const { return state_; }
    bool IsNailUnlock() const { return isNailUnlock_; }
    eng::physics::Rigidbody* Rig() const { return rig_; }
    eng::physics::HingeJoint* Hinge() const { return hingeJoint_; }
    const GameConfig::Game_Level_ItemCfg* ItemCfg() const { return itemCfg_; }
    const std::vector<NailObj*>& GetAllNailObj() const { return nailObjs_; }
    const std::vector<NailObj*>& RemainingNails() const { return nailObjList_; }

private:
    void InitICeList();
    void GiveColors(const std::vector<MatchColorType>& colors);
    void InitOther(bool isRandomColor);
    void CheckRemainNail();
    void DealWithIceType();
    void FitHinge(bool first);
    void OnItemObjUnlock(const std::any& param);
    void OnItemObjHide();
    void OnShakeForce(const std::any& param);
    void PublishState();
    void ClearTweener();
    void InitLooks();
    void WearSeeThrough(bool on);

    std::vector<NailObj*> nailObjs_;
    std::vector<NailObj*> nailObjList_;
    std::vector<NailObj*> iceNailList_;
    eng::physics::Rigidbody* rig_ = nullptr;
    eng::physics::HingeJoint* hingeJoint_ = nullptr;
    eng::Transform* tempNailPoint_ = nullptr;
    float lastTempNailPointScale_ = 1.0f;
    ItemObjState state_ = ItemObjState::None;
    const GameConfig::Game_Level_ItemCfg* itemCfg_ = nullptr;
    bool isNailUnlock_ = false;
    bool isRegister_ = false;
    eng::tween::Tween delayTween_;
    eng::tween::Tween hideTween_;
    eng::render::MeshRenderer* meshRenderer_ = nullptr;
    std::vector<std::shared_ptr<eng::render::Material>> oMats_;
    // this plate's own copies, so a flash fades no other plate
    std::vector<std::shared_ptr<eng::render::Material>> tMats_;
    std::vector<float> tAlphas_;  // each see-through material's alpha, put back after a flash
    bool tinted_ = false;         // the model's tint of the plate, set aside while see-through
    glm::vec4 tint_{1.0f};
    std::vector<eng::tween::Sequence> seqList_;
};

}  // namespace Orvane
