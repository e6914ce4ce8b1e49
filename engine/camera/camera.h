#pragma once

#include <glm/glm.hpp>

#include "engine/camera/ray.h"
#include "engine/scene/component.h"

namespace eng {

// A 3D camera: looks along its transform's forward (+z), up along its up, with a
// perspective or orthographic projection over the whole screen (engine/system screen
// size). The renderer draws with ViewMatrix and ProjectionMatrix, so what a tap's ray
// hits is what the player sees under the finger.
//
// Screen points are pixels from the bottom-left corner; a screen point's z, where
// one is taken or given, is the distance in front of the camera along forward.
class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }
    // Cameras with a higher depth draw later.
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    // Width over height of the screen.
    float Aspect() const;
    // World to camera space, right-handed with the camera looking down -z (GL form).
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space, depth -1..1 (GL form).
    glm::mat4 ProjectionMatrix() const;

    // From the near plane through the screen point; for a perspective camera the rays
    // fan out from the camera's position.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // x, y in pixels and z the distance along forward; a point behind a perspective
    // camera answers a negative z.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // screen.z is the distance along forward.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

private:
    friend struct CameraRegistration;

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
};

namespace camera {
// Registers Camera by name with its template fields ("orthographic", "orthographicSize",
// "fieldOfView", "nearClipPlane", "farClipPlane", "depth"); start-up and tests call it.
void RegisterComponents();
}  // namespace camera

}  // namespace eng
