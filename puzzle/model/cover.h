#pragma once

// Whether a nail's head is covered: one sphere overlap at the head, free when everything
// found belongs to the nail's own item. The game asks the physics world for the colliders;
// the level tools and the settled model ask the plate solids below, built from the same
// level data, so both sides answer the same question the same way.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Orvane::model {

// Head sphere radius of a nail at world scale `scale` (rayScale 3 unless the model sets another).
inline float HeadRadius(float scale, float rayScale = 3.0f) { return scale / rayScale; }

// The rule itself: free when every collider found belongs to an object named like the nail's item.
bool IsFreeAmong(std::span<const std::string_view> foundNames, std::string_view ownItem);

// The physics keeps this skin around every convex hull: a plate collider reaches so far beyond
// its outline and faces, and a head sphere touches it that much sooner than the bare solid.
inline constexpr float kPlateSkin = 0.005f;

// A plate as its colliders: convex prisms of `thickness` centred on the plate's z = 0 plane,
// grown by the collider skin.
struct PlateSolid {
    std::string item;
    glm::mat4 toModel{1.0f};  // rigid: plate space to model space
    float thickness = 0.1f;
    std::vector<std::vector<glm::vec2>> parts;  // convex, counter-clockwise
    float skin = kPlateSkin;
};

// How far the sphere's centre lies from the plate's bare prisms (0 inside).
float DistanceToPlate(const PlateSolid& plate, const glm::vec3& centre);

// Sphere against the plate's prisms and their skin; touching counts, as the physics overlap does.
bool SphereTouches(const PlateSolid& plate, const glm::vec3& centre, float radius);

// The overlap query over plate solids, then the rule.
bool IsHeadFree(std::span<const PlateSolid* const> plates, const glm::vec3& centre, float radius,
                std::string_view ownItem);

// Convex pieces of a simple counter-clockwise polygon (ear clipping, then merging).
std::vector<std::vector<glm::vec2>> ConvexPieces(const std::vector<glm::vec2>& outline);

// Area centroid of a simple polygon.
glm::vec2 Centroid(const std::vector<glm::vec2>& outline);

// The settled pose of a plate hanging on the nail at `pivot` (plate x, y): turned in its own
// plane about the pivot until its centroid hangs straight below (gravity -y in model space).
glm::mat4 HangingPose(const glm::mat4& toModel, const glm::vec2& pivot, const glm::vec2& centroid);
// The turn (radians, in the plate's plane about the pivot) from the resting pose to that one.
float HangingTurn(const glm::mat4& toModel, const glm::vec2& pivot, const glm::vec2& centroid);
// The pose turned by `angle` radians in the plate's own plane about `pivot` (plate x, y).
glm::mat4 TurnedAbout(const glm::mat4& toModel, const glm::vec2& pivot, float angle);

bool PointInConvex(const std::vector<glm::vec2>& poly, const glm::vec2& p);
// Distance from p to the nearest edge of a polygon, inside or out.
float EdgeDistance(const std::vector<glm::vec2>& outline, const glm::vec2& p);
// Distance from p to the polygon's boundary region (0 inside).
float DistanceToConvex(const std::vector<glm::vec2>& poly, const glm::vec2& p);

}  // namespace Orvane::model
