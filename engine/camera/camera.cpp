#include "engine/camera/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "engine/system/screen.h"
#include "engine/template/fields.h"

namespace eng {

namespace {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

Pose PoseOf(const Camera& c) {
    const Transform* t = c.GetTransform();
    if (t == nullptr) return {};
    return {t->Position(), t->Rotation()};
}

glm::vec2 ScreenSize() {
    return {static_cast<float>(screen::Width()), static_cast<float>(screen::Height())};
}

// Half extents of the view at distance 1 (perspective) or anywhere (orthographic).
glm::vec2 HalfExtents(const Camera& c) {
    float halfHeight = c.Orthographic() ? c.OrthographicSize() : std::tan(glm::radians(c.FieldOfView()) * 0.5f);
    return {halfHeight * c.Aspect(), halfHeight};
}

}  // namespace

float Camera::Aspect() const {
    glm::vec2 size = ScreenSize();
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    Pose pose = PoseOf(*this);
    glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::mat4_cast(glm::inverse(pose.rotation)) * glm::translate(glm::mat4(1.0f), -pose.position);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic_) {
        glm::vec2 half = HalfExtents(*this);
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane_, farClipPlane_);
    }
    return glm::perspective(glm::radians(fieldOfView_), Aspect(), nearClipPlane_, farClipPlane_);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    Pose pose = PoseOf(*this);
    glm::vec2 size = ScreenSize();
    glm::vec2 ndc = size.x > 0.0f && size.y > 0.0f ? screen / size * 2.0f - 1.0f : glm::vec2(0.0f);
    glm::vec2 half = HalfExtents(*this);
    Ray ray;
    if (orthographic_) {
        ray.origin = pose.position + pose.rotation * glm::vec3(ndc * half, nearClipPlane_);
        ray.direction = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    } else {
        glm::vec3 local(ndc * half, 1.0f);
        ray.origin = pose.position + pose.rotation * (local * nearClipPlane_);
        ray.direction = glm::normalize(pose.rotation * local);
    }
    return ray;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    Pose pose = PoseOf(*this);
    glm::vec3 local = glm::inverse(pose.rotation) * (world - pose.position);
    glm::vec2 size = ScreenSize();
    glm::vec2 half = HalfExtents(*this);
    glm::vec2 ndc(0.0f);
    if (orthographic_) {
        ndc = glm::vec2(local) / half;
    } else if (std::abs(local.z) > 1e-9f) {
        ndc = glm::vec2(local) / (half * local.z);
    }
    return {(ndc + 1.0f) * 0.5f * size, local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Pose pose = PoseOf(*this);
    glm::vec2 size = ScreenSize();
    glm::vec2 ndc = size.x > 0.0f && size.y > 0.0f ? glm::vec2(screen) / size * 2.0f - 1.0f : glm::vec2(0.0f);
    glm::vec2 half = HalfExtents(*this);
    glm::vec2 offset = orthographic_ ? ndc * half : ndc * half * screen.z;
    return pose.position + pose.rotation * glm::vec3(offset, screen.z);
}

struct CameraRegistration {
    static void All() {
        using tmpl::Fields;
        ComponentRegistry::Register<Camera>("Camera");
        Fields<Camera>::Add("orthographic", &Camera::orthographic_);
        Fields<Camera>::Add("orthographicSize", &Camera::orthographicSize_);
        Fields<Camera>::Add("fieldOfView", &Camera::fieldOfView_);
        Fields<Camera>::Add("nearClipPlane", &Camera::nearClipPlane_);
        Fields<Camera>::Add("farClipPlane", &Camera::farClipPlane_);
        Fields<Camera>::Add("depth", &Camera::depth_);
    }
};

namespace camera {
void RegisterComponents() { CameraRegistration::All(); }
}  // namespace camera

}  // namespace eng
