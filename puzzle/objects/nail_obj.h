#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "puzzle/state/match_types.h"

namespace eng {
class Transform;

namespace physics {
class Rigidbody;
class Collider;
}
namespace render {
class MeshRenderer;
}
namespace anim {
class Animation;
}
}  // namespace eng

namespace Orvane {

class ItemObj;

// A nail pinning its item to the model. It reports whether it may leave and
// animates its flight; where it goes is the level driver's decision.
class NailObj : public eng::Component {
public:
    static constexpr float kFlightSeconds = 0.5f;

    MatchShapeType ShapeType = MatchShapeType::Common;
    float rayScale = 3.0f;
    // held weakly so that a copied nail points at its own copy of the head
    eng::Weak<eng::Transform> rayPoint;
    MatchColorType ColorType = MatchColorType::None;
    NailType nailType = NailType::Normal;
    int IceNeedTime = 3;

    void Awake() override;
    void OnDisable() override;

    void Init(MatchColorType colorType);
    bool CheckIsCanSelect();
    // True when something other than the nail's own item covers its head.
    bool RaySphere(bool playMove);
    ItemObj* GetItemObj() const;
    void PlayMove(eng::Transform* parent, std::function<void()> cb);
    void PlayRotate();
    void ActiveSolotTran(bool active);
    void SetOutlineActive(bool active);
    void UpdateIceType();
    void ClearIceState();

    NailObjState State() const { return state_; }
    void SetState(NailObjState state) { state_ = state; }
    eng::physics::Rigidbody* Rig() const { return rig_; }
    bool IsMoving() const { return isMoving_; }
    const std::string& GetParentParamName() const { return parentName_; }
    // The clip the last crack played, for the ice look and its tests.
    const std::string& LastIceClip() const { return lastIceClip_; }
    eng::render::MeshRenderer* MeshRenderer() const { return meshRenderer_; }
    eng::render::MeshRenderer* MeshRenderer2() const { return meshRenderer2_; }
    eng::anim::Animation* IceAnima() const { return iceAnima_; }

private:
    NailObjState state_ = NailObjState::None;
    eng::physics::Rigidbody* rig_ = nullptr;
    eng::Transform* mesh_ = nullptr;
    eng::Transform* mesh2_ = nullptr;
    eng::render::MeshRenderer* meshRenderer_ = nullptr;
    eng::render::MeshRenderer* meshRenderer2_ = nullptr;
    glm::vec3 localPos_{0.0f};
    std::string parentName_;
    eng::Transform* slotTran_ = nullptr;
    eng::Transform* iceTrans_ = nullptr;
    eng::anim::Animation* iceAnima_ = nullptr;
    std::array<const char*, 3> iceAnimaAry_{"anim_ice3", "anim_ice2", "anim_ice1"};
    std::string lastIceClip_;
    eng::tween::Sequence seqRay_;
    eng::tween::Sequence seqMove_;
    bool isMoving_ = false;
    std::vector<eng::physics::Collider*> overlaps_;
};

}  // namespace Orvane
