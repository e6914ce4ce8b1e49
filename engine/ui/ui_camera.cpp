#include "engine/ui/ui_camera.h"

#include <cmath>

#include "engine/scene/transform.h"
#include "engine/ui/screen.h"

namespace eng::ui {

namespace {
// World units per pixel at the given distance (orthographic: everywhere).
float UnitsPerPixel(const UiCamera& c, float distance) {
    float halfHeightPx = ScreenSize().y * 0.5f;
    if (halfHeightPx <= 0.0f) return 0.0f;
    if (c.Orthographic()) return c.OrthographicSize() / halfHeightPx;
    return std::tan(glm::radians(c.FieldOfView()) * 0.5f) * distance / halfHeightPx;
}
}  // namespace

glm::vec3 UiCamera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform* t = GetTransform();
    glm::vec3 local = t != nullptr ? glm::inverse(t->Rotation()) * (world - t->Position()) : world;
    glm::vec2 center = ScreenSize() * 0.5f;
    float upp = UnitsPerPixel(*this, local.z);
    if (std::abs(upp) < 1e-9f) return {center, local.z};
    return {center + glm::vec2(local) / upp, local.z};
}

glm::vec3 UiCamera::ScreenToWorldPoint(glm::vec2 screen, float distance) const {
    glm::vec2 offset = (screen - ScreenSize() * 0.5f) * UnitsPerPixel(*this, distance);
    glm::vec3 local(offset, distance);
    const Transform* t = GetTransform();
    return t != nullptr ? t->Position() + t->Rotation() * local : local;
}

void UiCamera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    const Transform* t = GetTransform();
    glm::quat rot = t != nullptr ? t->Rotation() : glm::quat(1, 0, 0, 0);
    glm::vec3 pos = t != nullptr ? t->Position() : glm::vec3(0.0f);
    glm::vec2 offset = (screen - ScreenSize() * 0.5f) * UnitsPerPixel(*this, 1.0f);
    if (orthographic_) {
        origin = pos + rot * glm::vec3(offset, 0.0f);
        direction = rot * glm::vec3(0, 0, 1);
    } else {
        origin = pos;
        direction = glm::normalize(rot * glm::vec3(offset, 1.0f));
    }
}

}  // namespace eng::ui
