/*
 * Fits the camera and the level's model to the screen's shape. FitView sets the field of view
 * first, because PlayBand and PlaceModelNode convert points through the camera and would otherwise
 * use the old view. The model node then goes to the middle of the free band between the prop bar
 * and the spare row. CentreModel is separate: it shifts a model's children so that the meshes'
 * bounds are centred on its origin.
 */
#include "puzzle/level/level_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/spare_obj.h"

namespace Orvane::level_framing {
namespace {

// the prop bar's buttons with their badges, in the page's design units (1080 wide)
constexpr float kPropBarTop = 280.0f;
constexpr float kDesignWidth = 1080.0f;
// below the middle of the spare row's slots, in the row's own units
constexpr float kSpareSlotsBelow = 0.6f;
// the camera looks at this point of the level; the model stands at its depth
constexpr float kTargetDistance = 14.0f;
// on a 9:16 screen
constexpr float kViewFieldOfView = 60.0f;

}  // namespace

Band PlayBand(const eng::Camera& camera, const eng::Transform& spareRow, float width, float height) {
    Band band;
    band.left = 0.0f;
    band.right = width;
    // Design units scale with the width: on a screen 720 wide, 280 * 720 / 1080 is about 187
    // pixels.
    band.bottom = kPropBarTop * width / kDesignWidth;
    const glm::vec3 below = spareRow.TransformPoint(glm::vec3(0.0f, -kSpareSlotsBelow, 0.0f));
    band.top = std::min(height, camera.WorldToScreenPoint(below).y);
    return band;
}

void PlaceModelNode(const eng::Camera& camera, const eng::Transform& spareRow, eng::Transform& modelNode, float width,
                    float height) {
    const Band band = PlayBand(camera, spareRow, width, height);
    const glm::vec2 middle{(band.left + band.right) / 2.0f, (band.bottom + band.top) / 2.0f};
    const glm::vec3 at = camera.ScreenToWorldPoint(glm::vec3(middle, kTargetDistance));
    if (modelNode.GetParent() != nullptr) {
        // The point is in world space, so under a parent it must be converted before it can serve
        // as a local position.
        modelNode.SetLocalPosition(modelNode.GetParent()->InverseTransformPoint(at));
    } else {
        modelNode.SetLocalPosition(at);
    }
}

void FitView(LevelManager& driver) {
    eng::Camera* camera = driver.mainCamera;
    if (camera == nullptr) return;
    const float w = static_cast<float>(std::max(1, eng::screen::Width()));
    const float h = static_cast<float>(std::max(1, eng::screen::Height()));
    const float tall = std::tan(glm::radians(kViewFieldOfView / 2.0f));
    // Keeps the width seen at 9:16 on taller screens: 1080 by 2400 gives 0.577 * 1.25 = 0.722, a
    // view of about 71.6 degrees. Wider screens stay at 60.
    const float half = std::max(tall, tall * 9.0f / 16.0f * h / w);
    camera->SetFieldOfView(glm::degrees(2.0f * std::atan(half)));
    if (driver.model && driver.spareObj) PlaceModelNode(*camera, *driver.spareObj->GetTransform(), *driver.model, w, h);
}

std::vector<glm::vec3> MeshBoundsCorners(eng::GameObject& model, const glm::mat4& toSpace, bool includeInactive) {
    std::vector<glm::vec3> out;
    for (auto* filter : model.GetComponentsInChildren<eng::render::MeshFilter>(includeInactive)) {
        const auto& mesh = filter->GetMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        const glm::mat4 m = toSpace * filter->GetTransform()->LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the number choose min or max per axis: corner 5 is max x, min y,
            // max z.
            const glm::vec3 c{(corner & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                              (corner & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                              (corner & 4) ? mesh->boundsMax.z : mesh->boundsMin.z};
            out.emplace_back(m * glm::vec4(c, 1.0f));
        }
    }
    return out;
}

void CentreModel(eng::GameObject& levelModel) {
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : MeshBoundsCorners(levelModel, levelModel.GetTransform()->WorldToLocalMatrix(), true)) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // With no mesh the limits keep their reversed start values, and nothing is moved.
    if (lo.x > hi.x) return;
    const glm::vec3 middle = (lo + hi) / 2.0f;
    eng::Transform* root = levelModel.GetTransform();
    for (int i = 0; i < root->ChildCount(); ++i) {
        eng::Transform* child = root->GetChild(i);
        // The middle is in the root's space, as are the children's local positions, so the root
        // itself stays put.
        child->SetLocalPosition(child->LocalPosition() - middle);
    }
}

}  // namespace Orvane::level_framing
