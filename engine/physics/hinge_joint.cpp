/*
 * Keeps the settings of a hinge and reports their changes to the world through the detail
 * functions. Most setters follow one order: store the value, recompute the connected anchor where
 * it may depend on it, then call Changed, so the world is told after the anchor is up to date.
 * Awake makes sure there is a body before the joint is enabled.
 */
#include "engine/physics/hinge_joint.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/physics/world_internal.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace eng::physics {

namespace {
// One bad component rejects the whole vector, so a setter given (1, NaN, 0) keeps its old value.
glm::vec3 Finite(const glm::vec3& v, const glm::vec3& fallback) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : fallback;
}
}  // namespace

HingeJoint::HingeJoint() = default;

// state_ is left null, since the joint state belongs to the source alone.
HingeJoint::HingeJoint(const HingeJoint& other)
    : Component(other),
      connectedBody_(other.connectedBody_),
      connected_(other.connected_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      connectedAnchor_(other.connectedAnchor_),
      autoConfigure_(other.autoConfigure_),
      enableCollision_(other.enableCollision_),
      massScale_(other.massScale_),
      connectedMassScale_(other.connectedMassScale_) {}

HingeJoint::~HingeJoint() { detail::JointDisabled(*this); }

void HingeJoint::Awake() {
    // a hinge always holds a body of its own
    if (GetComponent<Rigidbody>() == nullptr) GetGameObject()->AddComponent<Rigidbody>();
    // Set while the body is still there, because the weak reference alone can't tell a destroyed
    // body from one never given.
    connected_ = connected_ || connectedBody_.Get() != nullptr;  // a template may have set it
    RefreshConnectedAnchor();
}

void HingeJoint::OnEnable() {
    RefreshConnectedAnchor();
    detail::JointEnabled(*this);
}

void HingeJoint::OnDisable() { detail::JointDisabled(*this); }

void HingeJoint::OnCloned(const ObjectRemap& remap) {
    if (Rigidbody* body = connectedBody_.Get()) connectedBody_ = Weak<Rigidbody>(remap.Map(body));
}

void HingeJoint::Changed() { detail::JointChanged(*this); }

void HingeJoint::RefreshConnectedAnchor() {
    // With automatic placing off, the last connected anchor stays as it is.
    if (!autoConfigure_ || GetTransform() == nullptr) return;
    glm::vec3 world = GetTransform()->TransformPoint(anchor_);
    Rigidbody* other = connectedBody_.Get();
    // For an unturned, unscaled body at (1, 3, 0), a world anchor of (1.5, 3, 0) becomes (0.5, 0,
    // 0).
    connectedAnchor_ = other != nullptr && other->GetTransform() != nullptr
                           ? other->GetTransform()->InverseTransformPoint(world)
                           : world;
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Passing null clears the flag, which makes this a hinge to the world and not one that lost
    // its body.
    connected_ = body != nullptr;
    RefreshConnectedAnchor();
    Changed();
}

void HingeJoint::SetAnchor(const glm::vec3& a) {
    anchor_ = Finite(a, anchor_);
    RefreshConnectedAnchor();
    Changed();
}

void HingeJoint::SetAxis(const glm::vec3& a) {
    axis_ = Finite(a, axis_);
    Changed();
}

void HingeJoint::SetConnectedAnchor(const glm::vec3& a) {
    connectedAnchor_ = Finite(a, connectedAnchor_);
    Changed();
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    RefreshConnectedAnchor();
    Changed();
}

void HingeJoint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Changed();
}

}  // namespace eng::physics
