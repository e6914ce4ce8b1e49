#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Camera;
class GameObject;
class Transform;
}  // namespace eng

namespace Orvane {

class LevelManager;

// Where a level's model stands on the screen: in the band between the spare row and the
// game page's prop bar, whatever the screen's shape, turning about its own middle.
namespace level_framing {

// Screen pixels, y up from the bottom edge as the camera counts them.
struct Band {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    bool Contains(glm::vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

// The band on a screen of `width` x `height` pixels seen through `camera`: its top edge
// is the bottom of the spare row's slots, its bottom edge the top of the prop bar.
Band PlayBand(const eng::Camera& camera, const eng::Transform& spareRow, float width, float height);

// Puts the turning node at the band's middle, at the depth of the camera's target.
void PlaceModelNode(const eng::Camera& camera, const eng::Transform& spareRow, eng::Transform& modelNode,
                    float width, float height);

// For the screen's size now: the driver's camera keeps the box row's width in view (a
// phone taller than 16:9 sees more above and below instead of losing the outer boxes),
// and the turning node stands in the band.
void FitView(LevelManager& driver);

// Moves the children of a level model so that the middle of its meshes' bounds lies on its
// own origin: it then turns about its middle and grows from it. Models are made standing
// on their base.
void CentreModel(eng::GameObject& levelModel);

// The eight corners of every mesh's bounds below `model` (hidden ones too when asked), in the
// space that `toSpace` maps world points into.
std::vector<glm::vec3> MeshBoundsCorners(eng::GameObject& model, const glm::mat4& toSpace, bool includeInactive);

}  // namespace level_framing
}  // namespace Orvane
