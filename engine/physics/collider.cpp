/*
 * Setters bring a shape's local dimensions into range, store them and call Changed, which passes
 * the collider to the world through the detail functions. Enabling, disabling and destruction go
 * through the same detail functions. SetIsTrigger returns early when nothing changes, while the
 * other setters report every call.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/world_internal.h"

namespace eng::physics {

Collider::Collider() = default;

// actor_ and shape_ keep their null defaults, so a copy never shares an actor or shape with its
// source.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() { detail::ColliderDisabled(*this); }

void Collider::OnEnable() { detail::ColliderEnabled(*this); }
void Collider::OnDisable() { detail::ColliderDisabled(*this); }
void Collider::Changed() { detail::ColliderChanged(*this); }

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    Changed();
}

Rigidbody* Collider::AttachedRigidbody() const { return actor_ != nullptr ? actor_->body : nullptr; }

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
glm::vec3 Finite(const glm::vec3& v) { return {Finite(v.x, 0.0f), Finite(v.y, 0.0f), Finite(v.z, 0.0f)}; }
}  // namespace

void BoxCollider::SetCenter(const glm::vec3& c) {
    center_ = Finite(c);
    Changed();
}
void BoxCollider::SetSize(const glm::vec3& s) {
    // A negative size turns positive and a non-finite part becomes 0: (-2, NaN, 1) is stored as
    // (2, 0, 1).
    size_ = glm::abs(Finite(s));
    Changed();
}

void SphereCollider::SetCenter(const glm::vec3& c) {
    center_ = Finite(c);
    Changed();
}
void SphereCollider::SetRadius(float r) {
    radius_ = std::abs(Finite(r, 0.0f));
    Changed();
}

void CapsuleCollider::SetCenter(const glm::vec3& c) {
    center_ = Finite(c);
    Changed();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = std::abs(Finite(r, 0.0f));
    Changed();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = std::abs(Finite(h, 0.0f));
    Changed();
}
void CapsuleCollider::SetDirection(int axis) {
    // An index out of range goes to the nearest axis: 7 becomes 2, -1 becomes 0.
    direction_ = std::clamp(axis, 0, 2);
    Changed();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh) {
    mesh_ = std::move(mesh);
    Changed();
}
void MeshCollider::SetConvex(bool on) {
    convex_ = on;
    Changed();
}

}  // namespace eng::physics
