/*
 * The component's side of a rigid body: it keeps the settings and reaches the Bullet body through
 * actor_, which is null while the body is not in the world. Setters store their value and then
 * call detail::BodySettingsChanged, which does nothing without an actor; BodyEnabled applies the
 * stored values when it makes one. Calls that set velocities, push, wake or put to sleep are
 * dropped unless there is an actor and the body is dynamic.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/world_internal.h"
#include "engine/scene/transform.h"

namespace eng::physics {

using detail::Access;
using detail::ToBt;
using detail::ToGlm;

// Leaves out actor_, so a copy starts with no body of its own. Sharing the pointer would let the
// copy's destructor take down the original's actor.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      freezeRotation_(other.freezeRotation_) {}

// Does nothing if OnDisable has already run, since the actor is null by then.
Rigidbody::~Rigidbody() { detail::BodyDisabled(*this); }

void Rigidbody::OnEnable() { detail::BodyEnabled(*this); }
void Rigidbody::OnDisable() { detail::BodyDisabled(*this); }

void Rigidbody::SetMass(float mass) {
    // Zero, negative, NaN and infinite masses become 1e-7, because Bullet takes a mass of zero as
    // immovable.
    mass_ = std::isfinite(mass) && mass > 1e-7f ? mass : 1e-7f;
    detail::BodySettingsChanged(*this, false);
}

void Rigidbody::SetIsKinematic(bool on) {
    // Setting the same value again must do nothing, since a real change stops the body and has its
    // shapes rebuilt.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    detail::BodySettingsChanged(*this, true);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    detail::BodySettingsChanged(*this, false);
}

void Rigidbody::SetDrag(float drag) {
    // Negative, NaN and infinite values count as no drag.
    drag_ = std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
    detail::BodySettingsChanged(*this, false);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
    detail::BodySettingsChanged(*this, false);
}

void Rigidbody::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    detail::BodySettingsChanged(*this, false);
}

glm::vec3 Rigidbody::Velocity() const { return actor_ ? ToGlm(actor_->rigid->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!actor_ || isKinematic_) return;
    actor_->rigid->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by the step, so the new velocity would have no effect until
    // something else woke it.
    actor_->rigid->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return actor_ ? ToGlm(actor_->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!actor_ || isKinematic_) return;
    // Setting the velocity goes past the angular factor that freezes the body, so the zero has to
    // be given here.
    actor_->rigid->setAngularVelocity(freezeRotation_ ? btVector3(0, 0, 0) : ToBt(w));
    actor_->rigid->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!actor_ || isKinematic_) return;
    // One NaN would spread through the velocity into the pose.
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
    detail::Touch();
    btRigidBody& r = *actor_->rigid;
    // For a mass of 2, an impulse of 10 adds a speed of 5 at once, while a force of 10 adds 5
    // times the step's length.
    if (mode == ForceMode::Impulse) {
        r.applyCentralImpulse(ToBt(force));
    } else {
        // Bullet clears forces after every step, so a force lasts for the next step only
        r.applyCentralForce(ToBt(force));
    }
    r.activate(true);
}

void Rigidbody::WakeUp() {
    if (!actor_ || isKinematic_) return;
    detail::Touch();
    actor_->rigid->activate(true);
}

void Rigidbody::Sleep() {
    if (!actor_ || isKinematic_) return;
    btRigidBody& r = *actor_->rigid;
    // Cleared so that the old motion does not resume when the body wakes.
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    return actor_ != nullptr && !isKinematic_ && actor_->rigid->getActivationState() == ISLAND_SLEEPING;
}

glm::vec3 Rigidbody::Position() const {
    // The Bullet body sits at object * offset, so the offset is undone. With an offset of (0, 1,
    // 0) and no turn, a body at (3, 5, 0) means an object at (3, 4, 0).
    if (actor_) return ToGlm((actor_->rigid->getWorldTransform() * actor_->offset.inverse()).getOrigin());
    return GetTransform() != nullptr ? GetTransform()->Position() : glm::vec3(0.0f);
}

glm::quat Rigidbody::Rotation() const {
    if (actor_) return ToGlm((actor_->rigid->getWorldTransform() * actor_->offset.inverse()).getRotation());
    return GetTransform() != nullptr ? GetTransform()->Rotation() : glm::quat(1, 0, 0, 0);
}

glm::vec3 Rigidbody::CenterOfMass() const {
    // Must come before the reads below, since it can rebuild the shapes and with them the offset
    // and the scale.
    detail::SyncNow();
    if (!actor_) return glm::vec3(0.0f);
    // the body's frame is turned like its object but built at the object's scale
    const glm::vec3 scale = actor_->lastScale;
    const glm::vec3 at = ToGlm(actor_->offset.getOrigin());
    // Undoes the scale: an offset of 2 at scale 4 is 0.5 in local space. An axis scaled to zero
    // gives 0 in place of a division by zero.
    return {scale.x != 0 ? at.x / scale.x : 0.0f, scale.y != 0 ? at.y / scale.y : 0.0f,
            scale.z != 0 ? at.z / scale.z : 0.0f};
}

}  // namespace eng::physics
