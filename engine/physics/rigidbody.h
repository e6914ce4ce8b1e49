#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace eng::physics {

namespace detail {
struct Actor;
struct Access;
}  // namespace detail

enum class ForceMode {
    Force,    // newtons, spread over the next step only
    Impulse,  // a change of momentum, at once
};

// A rigid body in the scene's physics world. Its colliders are the enabled colliders
// on its object and below it that have no nearer body. Dynamic bodies are moved by
// the world and their poses written back to their transforms after each fixed step
// (a body stays a child of its parent object; moving the transform teleports it).
// Kinematic bodies follow their transforms, pushed in before each step.
//
// Drag has the meaning v <- v / (1 + dt * drag) per step, for linear and angular drag.
// The centre of mass is the centre of the solid colliders' boxes, weighted by their volumes.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // No turning at all, about any axis; the turn it had stops.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);

    // World units per second (and radians per second); zero while not in the world.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // Wakes the body. Kinematic bodies ignore forces.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // The object's pose in the world as the body had it at the last step (the
    // transform's when not in the world).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // The centre of mass of the solid colliders, in the object's local space (the world's
    // pending changes are taken in first); the origin while not in the world.
    glm::vec3 CenterOfMass() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::Access;
    friend struct Registration;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    detail::Actor* actor_ = nullptr;
};

}  // namespace eng::physics
