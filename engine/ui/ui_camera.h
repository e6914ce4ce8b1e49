#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace eng::ui {

struct Registration;

// The camera a screen-space-camera canvas renders through, and through which
// screen points become points on the UI. Looks along its transform's forward (+z).
// The renderer draws with the same projection, so hits match what is seen.
class UiCamera : public Component {
public:
    friend struct Registration;
    UiCamera() = default;
    UiCamera(const UiCamera&) = default;

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    // Cameras with a higher depth draw later and are hit first.
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    // Screen pixels (origin bottom left) and the distance along forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec2 screen, float distance) const;
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const;

private:
    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float depth_ = 0.0f;
};

}  // namespace eng::ui
