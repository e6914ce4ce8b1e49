#pragma once

#include <glm/glm.hpp>

#include "engine/render/renderers.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Tints and area tests for 3D objects, with debug meshes of the areas.
namespace Orvane {

namespace MeshUtil {
eng::render::MeshRenderer* GetRenderer(eng::GameObject* g);
void ChangeMaterialColor(eng::GameObject* g, const glm::vec4& color);
// Tints slot `index` and the slots after it through property blocks, up to the first
// slot that already carries the colour.
void ChangeMaterialColor(eng::render::MeshRenderer* rd, const glm::vec4& color, int index);
// (0, 0, 0, 0) without a renderer or a property block.
glm::vec4 GetMaterialColor(eng::GameObject* g);
}  // namespace MeshUtil

namespace RangeUtil {
bool Circle(const eng::Transform* t1, const eng::Transform* t2, float radius);
bool Sector(const eng::Transform* t1, const eng::Transform* t2, float distance, float angle);
bool Rectangle(const eng::Transform* t1, const eng::Transform* t2, float distance, float width);
// Debug meshes "AttackArea" under t, in opaque red.
eng::GameObject* DrawCircleArea(eng::Transform* t, float radius);
eng::GameObject* DrawSectorArea(eng::Transform* t, float distance, float angle);
eng::GameObject* DrawRectangleArea(eng::Transform* t, float distance, float width);
}  // namespace RangeUtil

// A marker views may carry; it does nothing.
class CameraHighlight : public eng::Component {
public:
    CameraHighlight() = default;
    CameraHighlight(const CameraHighlight& other) : eng::Component(other) {}
};

}  // namespace Orvane
