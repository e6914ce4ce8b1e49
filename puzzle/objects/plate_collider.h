#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng::physics {
struct ColliderMesh;
}

namespace Orvane {

// One convex piece of a plate's outline, in the plate's local x-y plane.
struct PlateColliderPart {
    std::vector<glm::vec2> points;
};

// A plate's collision shape as the level model stores it: its convex pieces, each
// made a prism of the plate's thickness centred on its face. A plate with holes or
// a concave outline is several pieces, since a moving body only collides as convex
// hulls. The colliders join the plate's own body.
// The prism of one piece: the points at the back and the front face, capped both ends.
std::shared_ptr<const eng::physics::ColliderMesh> PlatePieceMesh(const std::vector<glm::vec2>& piece,
                                                                 float thickness);

class PlateCollider : public eng::Component {
public:
    float thickness = 0.1f;
    std::vector<PlateColliderPart> parts;

    void Awake() override;
};

}  // namespace Orvane
