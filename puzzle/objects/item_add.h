#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng {
class Transform;
namespace physics {
class Rigidbody;
}
}  // namespace eng

namespace Orvane {

class ItemObj;

// A push a model may give a plate the moment its last nail leaves, on the plate or below
// it: the plate flies towards where the push stands instead of only dropping.
class ItemAdd : public eng::Component {
public:
    void Init(ItemObj* itemObj);
    virtual void Play() {}

    eng::Transform* ThisParent() const { return thisParent_; }
    ItemObj* GetItemObj() const { return itemObj_; }

protected:
    // from the plate to the push, unit length (zero when they stand together)
    glm::vec3 TowardsPush() const;

    eng::Transform* thisParent_ = nullptr;
    ItemObj* itemObj_ = nullptr;
};

// One shove at once.
class ItemAddForce : public ItemAdd {
public:
    float forceValue = 3.0f;
    void Play() override;
};

// A steady pull without gravity, the plate turning one of its axes towards the pull over
// its first second.
class ItemAddForceDuration : public ItemAdd {
public:
    static constexpr float kTurnSeconds = 1.0f;

    float forceValue = 30.0f;
    bool isDir = false;
    int dirIndex = 0;  // 1, 2 forward; 3, 4 right; 5, 6 up; towards the pull, then away; else none
    bool isRotateAddForce = true;

    void Play() override;
    void Update() override;
    bool IsFloating() const { return isFloaing_; }

private:
    bool isFloaing_ = false;
    eng::physics::Rigidbody* rig_ = nullptr;
    glm::vec3 duration_{0.0f};  // the pull's direction
    float time_ = 0.0f;
};

}  // namespace Orvane
