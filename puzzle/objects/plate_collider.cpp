/*
 * Turns the convex pieces of a plate into convex mesh colliders on the plate's own object when it
 * awakes, one collider for each piece of at least three points.
 */
#include "puzzle/objects/plate_collider.h"

#include <cstdint>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "framework/core/quenra_logger.h"

using Quenra::Utils::QuenraLogger;

namespace Orvane {

std::shared_ptr<const eng::physics::ColliderMesh> PlatePieceMesh(const std::vector<glm::vec2>& piece, float thickness) {
    auto mesh = std::make_shared<eng::physics::ColliderMesh>();
    for (const float z : {-thickness / 2, thickness / 2})
        for (const auto& p : piece) mesh->vertices.emplace_back(p.x, p.y, z);
    const auto n = static_cast<std::uint32_t>(piece.size());
    // Fans each cap from its first point, the front in reverse so the two face apart: a square
    // gives 0,1,2 and 0,2,3 behind, 4,6,5 and 4,7,6 in front. No side walls are listed, so the
    // mesh relies on being collided as a convex hull.
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        mesh->indices.insert(mesh->indices.end(), {0, i, i + 1});
        mesh->indices.insert(mesh->indices.end(), {n, n + i + 1, n + i});
    }
    return mesh;
}

void PlateCollider::Awake() {
    for (const auto& part : parts) {
        if (part.points.size() < 3) {
            QuenraLogger::LogError("PlateCollider", GetGameObject()->Name() + ": a piece of fewer than three points");
            continue;
        }
        auto* collider = GetGameObject()->AddComponent<eng::physics::MeshCollider>();
        collider->SetConvex(true);
        collider->SetSharedMesh(PlatePieceMesh(part.points, thickness));
    }
}

}  // namespace Orvane
