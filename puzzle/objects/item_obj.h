#pragma once

#include <any>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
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
}  // namespace eng

namespace Orvane {

class NailObj;

// A plate held to the model by nails. It hangs on a hinge around its last nail
// and falls when it has none.
class ItemObj : public eng::Component {
public:
    static constexpr float kHideBeyond = 30.0f;

    bool hingeJointEnable = true;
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
};

}  // namespace Orvane
