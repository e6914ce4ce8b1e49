/*
 * Turns camera settings and the object's transform into matrices, and maps points between world
 * and screen. The pixel rectangle feeds the aspect, which feeds the projection, and nothing is
 * cached, so a new screen size or viewport shows in the next call. Enabled cameras sit in one
 * shared list, kept by the enable and disable hooks, from which the drawing order and the main
 * camera are worked out on request.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/lazy.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "engine/template/fields.h"

namespace eng {

namespace {

Lazy<std::vector<Camera*>> g_enabled;

std::vector<Camera*>& EnabledCameras() { return g_enabled.Get(); }

}  // namespace

glm::vec4 Camera::PixelRect() const {
    auto w = static_cast<float>(screen::Width());
    auto h = static_cast<float>(screen::Height());
    glm::vec4 r = glm::clamp(viewport_, glm::vec4(0.0f), glm::vec4(1.0f));
    // A viewport reaching past the right or top edge is cut there: x 0.75 with width 0.5 keeps a
    // width of 0.25.
    return {r.x * w, r.y * h, std::min(r.z, 1.0f - r.x) * w, std::min(r.w, 1.0f - r.y) * h};
}

float Camera::Aspect() const {
    glm::vec4 px = PixelRect();
    return px.w > 0.0f ? px.z / px.w : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform* t = GetTransform();
    if (t == nullptr) return glm::mat4(1.0f);
    // scale never reaches the view: a scaled camera object sees the same picture
    glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // Read right to left: move the camera to the origin, undo its rotation, then mirror z, so a
    // point 10 units ahead ends at z -10.
    return flipZ * glm::mat4_cast(glm::inverse(t->Rotation())) * glm::translate(glm::mat4(1.0f), -t->Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic_) {
        float h = orthographicSize_;
        return glm::ortho(-h * aspect, h * aspect, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    glm::vec4 px = PixelRect();
    float distance = -view.z;  // along forward
    // In perspective, a point in the camera's own plane has w near 0 and no place on screen; the
    // viewport's centre stands in for the division.
    if (std::abs(clip.w) < 1e-9f) return {px.x + px.z * 0.5f, px.y + px.w * 0.5f, distance};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {px.x + (ndc.x * 0.5f + 0.5f) * px.z, px.y + (ndc.y * 0.5f + 0.5f) * px.w, distance};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec4 px = PixelRect();
    glm::vec2 ndc(px.z > 0.0f ? (screen.x - px.x) / px.z * 2.0f - 1.0f : 0.0f,
                  px.w > 0.0f ? (screen.y - px.y) / px.w * 2.0f - 1.0f : 0.0f);
    glm::vec3 local;
    if (orthographic_) {
        local = {ndc.x * orthographicSize_ * Aspect(), ndc.y * orthographicSize_, screen.z};
    } else {
        // Half the view height at that distance: 60 degrees and 10 units give tan(30) * 10, about
        // 5.77.
        float halfH = std::tan(glm::radians(fieldOfView_) * 0.5f) * screen.z;
        local = {ndc.x * halfH * Aspect(), ndc.y * halfH, screen.z};
    }
    const Transform* t = GetTransform();
    // local already has +z as forward, so the view matrix's z mirror has no counterpart here.
    return t != nullptr ? t->Position() + t->Rotation() * local : local;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint({screen, near_});
    // Two points under the same pixel give the direction for both projections; if near and far
    // coincide the length is 0 and +z is used.
    glm::vec3 d = ScreenToWorldPoint({screen, far_}) - ray.origin;
    float len = glm::length(d);
    ray.direction = len > 0.0f ? d / len : glm::vec3(0, 0, 1);
    return ray;
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& v = EnabledCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out = EnabledCameras();
    // stable by depth; an insertion sort, as std::stable_sort takes a scratch buffer from the heap every frame
    for (std::size_t i = 1; i < out.size(); ++i) {
        Camera* c = out[i];
        std::size_t j = i;
        // The strict comparison keeps cameras of equal depth in the order they were enabled.
        for (; j > 0 && out[j - 1]->depth_ > c->depth_; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

Camera* Camera::Main() {
    std::vector<Camera*> all;
    AllCameras(all);
    for (Camera* c : all) {
        // With several cameras marked, the first in drawing order wins.
        if (c->main_) return c;
    }
    return all.empty() ? nullptr : all.front();
}

// Being a friend of Camera lets it take pointers to the private fields.
struct CameraRegistration {
    static void Run() {
        using tmpl::Fields;
        ComponentRegistry::Register<Camera>("Camera");
        Fields<Camera>::Add("orthographic", &Camera::orthographic_);
        Fields<Camera>::Add("orthographicSize", &Camera::orthographicSize_);
        Fields<Camera>::Add("fieldOfView", &Camera::fieldOfView_);
        Fields<Camera>::Add("nearClipPlane", &Camera::near_);
        Fields<Camera>::Add("farClipPlane", &Camera::far_);
        Fields<Camera>::Add("depth", &Camera::depth_);
        Fields<Camera>::Add("cullingMask", &Camera::cullingMask_);
        Fields<Camera>::Add("clearFlags", &Camera::clear_);
        Fields<Camera>::Add("backgroundColor", &Camera::background_);
        Fields<Camera>::Add("rect", &Camera::viewport_);
        Fields<Camera>::Add("main", &Camera::main_);
    }
};

namespace camera {
void RegisterComponents() { CameraRegistration::Run(); }
}  // namespace camera

}  // namespace eng
