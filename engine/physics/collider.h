#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng::physics {

class Rigidbody;
namespace detail {
struct Actor;
struct Access;
struct ShapeState;
}  // namespace detail

// A collision shape on an object. Enabled colliders join the nearest enabled body on
// their object or above it (compounding into it); without one they are static and
// follow their transforms. Sizes are local: they follow the object's lossy scale and
// are rebuilt when it changes. The layer of a collider is its object's layer.
//
// A trigger is found by queries but never pushes or is pushed.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Null when static or not in the world.
    Rigidbody* AttachedRigidbody() const;

protected:
    Collider();
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;
    // Tells the world the shape must be built again.
    void Changed();

private:
    friend struct detail::Access;
    friend struct Registration;

    bool isTrigger_ = false;
    detail::Actor* actor_ = nullptr;
    std::unique_ptr<detail::ShapeState> shape_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& s);

private:
    friend struct detail::Access;
    friend struct Registration;
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    // Scaled by the largest axis of the lossy scale.
    float Radius() const { return radius_; }
    void SetRadius(float r);

private:
    friend struct detail::Access;
    friend struct Registration;
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    // End to end, caps included.
    float Height() const { return height_; }
    void SetHeight(float h);
    // The long axis: 0 x, 1 y, 2 z.
    int Direction() const { return direction_; }
    void SetDirection(int axis);

private:
    friend struct detail::Access;
    friend struct Registration;
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Vertices and triangles (three indices each) in the object's local space.
struct ColliderMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// Convex: the convex hull of the mesh's points. Otherwise the triangles themselves,
// for static geometry and kinematic bodies; a dynamic body takes the hull instead.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    const std::shared_ptr<const ColliderMesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const ColliderMesh> mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool on);

private:
    friend struct detail::Access;
    friend struct Registration;
    std::shared_ptr<const ColliderMesh> mesh_;
    bool convex_ = false;
};

}  // namespace eng::physics
