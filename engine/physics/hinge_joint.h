#pragma once

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/component.h"

namespace eng::physics {

class Rigidbody;
namespace detail {
struct Access;
struct JointState;
}  // namespace detail

// Holds the body on its object (added when missing) to a connected body, or to the
// world, so that it only turns about one axis through the anchor. The hinge has no
// limits. Removing or disabling the joint frees the body.
//
// Anchor and axis are in the body's local space (the anchor scaled with the object);
// the connected anchor is in the connected body's local space, or in world space
// without one. While AutoConfigureConnectedAnchor holds, the connected anchor is
// kept where the anchor is now; switched off, it stays where it was last put. Once the
// connected body is destroyed the joint holds nothing until it is given another.
class HingeJoint : public Component {
public:
    HingeJoint();
    HingeJoint(const HingeJoint& other);
    ~HingeJoint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    glm::vec3 Anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& a);
    glm::vec3 Axis() const { return axis_; }
    void SetAxis(const glm::vec3& a);
    glm::vec3 ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const glm::vec3& a);
    bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Off: the two bodies never touch each other.
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);
    // Stored only: the game joins dynamic bodies to kinematic ones, and against a
    // kinematic body (infinite mass) scaling either mass changes nothing.
    float MassScale() const { return massScale_; }
    void SetMassScale(float s) { massScale_ = s; }
    float ConnectedMassScale() const { return connectedMassScale_; }
    void SetConnectedMassScale(float s) { connectedMassScale_ = s; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    friend struct detail::Access;
    friend struct Registration;

    void Changed();
    void RefreshConnectedAnchor();

    Weak<Rigidbody> connectedBody_;
    bool connected_ = false;  // a body was given: once it is gone the hinge holds nothing
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    float massScale_ = 1.0f;
    float connectedMassScale_ = 1.0f;
    detail::JointState* state_ = nullptr;
};

}  // namespace eng::physics
