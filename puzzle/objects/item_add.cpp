/*
 * Gives a plate its push when the last nail has gone. ItemObj calls Init and then Play on the
 * first push it finds; Init must come first because TowardsPush measures from the plate it stores.
 * ItemAddForce acts once, while ItemAddForceDuration fixes its direction in Play and keeps pulling
 * from Update.
 */
#include "puzzle/objects/item_add.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/loop/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "puzzle/objects/item_obj.h"

namespace Orvane {

void ItemAdd::Init(ItemObj* itemObj) {
    itemObj_ = itemObj;
    thisParent_ = itemObj ? itemObj->GetTransform() : nullptr;
}

glm::vec3 ItemAdd::TowardsPush() const {
    const glm::vec3 d = GetTransform()->Position() - thisParent_->Position();
    const float len = glm::length(d);
    return len < 0.00001f ? glm::vec3(0.0f) : d / len;
}

void ItemAddForce::Play() {
    if (!itemObj_ || !itemObj_->Rig()) return;
    itemObj_->Rig()->AddForce(forceValue * TowardsPush(), eng::physics::ForceMode::Impulse);
}

void ItemAddForceDuration::Play() {
    if (!itemObj_) return;
    rig_ = itemObj_->Rig();
    if (rig_) {
        // Without gravity the pull alone steers the plate, and with rotation frozen the physics
        // does not fight the turn that Update sets by hand.
        rig_->SetUseGravity(false);
        rig_->SetFreezeRotation(true);
    }
    isFloaing_ = true;
    itemObj_->SetRotateForceEnable(isRotateAddForce);
    duration_ = TowardsPush();
}

void ItemAddForceDuration::Update() {
    if (!isFloaing_ || !rig_ || !rig_->IsAlive()) return;
    rig_->AddForce(duration_ * forceValue);
    if (time_ < kTurnSeconds) time_ += eng::Time::DeltaTime();
    // The share applies to the angle still left in each frame, so the turn closes faster than
    // linearly: at 0.5 s a frame covers half of the rest, and from 1 s on the axis is held on the
    // target.
    const float t = std::clamp(time_ / kTurnSeconds, 0.0f, 1.0f);
    eng::Transform* body = rig_->GetTransform();
    glm::vec3 axis(0.0f);
    glm::vec3 target = duration_;
    switch (dirIndex) {
        case 1: axis = body->Forward(); break;
        case 2: axis = body->Forward(); target = -duration_; break;
        case 3: axis = body->Right(); break;
        case 4: axis = body->Right(); target = -duration_; break;
        case 5: axis = body->Up(); break;
        case 6: axis = body->Up(); target = -duration_; break;
        default: return;
    }
    if (glm::length(target) < 0.00001f) return;
    // t of the way from where the axis points now to the pull
    const glm::quat whole = eng::FromToRotation(glm::normalize(axis), glm::normalize(target));
    body->SetRotation(glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), whole, t) * body->Rotation());
}

}  // namespace Orvane
