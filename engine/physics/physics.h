#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/ray.h"
#include "engine/scene/layers.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::physics {

class Collider;
class Rigidbody;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null
    GameObject* gameObject = nullptr;  // the collider's object
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The world of the loaded scene is made with its first body or collider and stepped
// in the loop's Physics phase at the fixed step. Queries see every pose as of the
// start of the frame's first query or the last step, whichever came later.

// Nearest hit along the ray, triggers included; false and hit untouched on a miss.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             unsigned layerMask = layers::kDefaultRaycastMask);
// Every collider the ray crosses, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   unsigned layerMask = layers::kDefaultRaycastMask);
// Colliders touching or inside the sphere, each once, in the world's order.
std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                     unsigned layerMask = layers::kEverything);
// The same into a caller's list (cleared first), so repeated tests reuse its room.
void OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask, std::vector<Collider*>& out);

// (0, -9.81, 0) at start-up.
glm::vec3 Gravity();
void SetGravity(const glm::vec3& g);

// The collision matrix by layer: every pair collides at start-up.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// Pushes transforms into the world now (queries do it once a frame themselves).
void SyncTransforms();

// Registers the physics components by name with their template fields (docs/physics.md).
void RegisterComponents();

}  // namespace eng::physics
