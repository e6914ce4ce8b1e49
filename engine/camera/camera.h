#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/ray.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace eng {

struct CameraRegistration;

enum class CameraClear { Sky = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A scene camera. Looks along its transform's forward (+z, left-handed); screen points
// are pixels from the bottom-left corner of the screen. Physics casts its touch rays
// and the renderer draws through the same matrices, so a tap lands on what is seen.
class Camera : public Component {
public:
    friend struct CameraRegistration;
    Camera() = default;
    Camera(const Camera&) = default;

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    // Cameras with a lower depth draw first.
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Layers it draws (bit 1 << layer).
    unsigned CullingMask() const { return cullingMask_; }
    void SetCullingMask(unsigned mask) { cullingMask_ = mask; }
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear c) { clear_ = c; }
    glm::vec4 BackgroundColor() const { return background_; }
    void SetBackgroundColor(glm::vec4 c) { background_ = c; }
    // x, y, width, height in 0..1 of the screen.
    glm::vec4 Rect() const { return viewport_; }
    void SetRect(glm::vec4 r) { viewport_ = r; }
    // The viewport in screen pixels.
    glm::vec4 PixelRect() const;
    float Aspect() const;

    // World to camera space, right-handed with the camera looking down -z (GL form).
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space, depth -1..1 (GL form).
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen pixels, and the distance along forward as z.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The point at screen (x, y) that lies z units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point; for a perspective camera the rays
    // fan out from the camera's position.
    Ray ScreenPointToRay(glm::vec2 screen) const;

    // The enabled cameras in drawing order (depth, then creation).
    static void AllCameras(std::vector<Camera*>& out);
    // The camera marked main, else the first in drawing order; null when none is enabled.
    static Camera* Main();
    bool IsMain() const { return main_; }
    void SetMain(bool on) { main_ = on; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    unsigned cullingMask_ = layers::kEverything;
    CameraClear clear_ = CameraClear::Sky;
    glm::vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    bool main_ = false;
};

namespace camera {
// Registers Camera by name with its template fields ("orthographic", "orthographicSize",
// "fieldOfView", "nearClipPlane", "farClipPlane", "depth", "cullingMask", "clearFlags",
// "backgroundColor", "rect", "main"); start-up and tests call it.
void RegisterComponents();
}  // namespace camera

}  // namespace eng
