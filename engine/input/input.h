#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace eng::input {

// Screen coordinates are pixels with the origin at the bottom left, y up.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Canceled;
};

// The pointer that single-pointer code reads: the first touch when a finger is
// down or has just lifted, else the mouse.
struct Pointer {
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    // Finger id of the touch driving it, or -1 for the mouse.
    int fingerId = -1;
};

// Everything below reads the snapshot taken at the start of this frame.
int TouchCount();
// A default touch (finger -1, Canceled) for an index out of range.
Touch GetTouch(int index);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
bool GetMouseButton(int button);
glm::vec2 MousePosition();
// Wheel or two-finger scroll of this frame; y up is away from the user.
glm::vec2 MouseScrollDelta();
Pointer PrimaryPointer();
// In g: x right, y up, z towards the viewer; (0, -1, 0) for a phone held upright.
glm::vec3 Acceleration();

// Whether the primary pointer is over UI; answered by the UI event system once it
// exists, false before.
bool IsPointerOverUi();
void SetPointerOverUiQuery(std::function<bool()> query);

// Takes the snapshot now; the frame loop does this in its pump phase. Exposed for
// modules that must see input before their first loop hook runs.
void EnsureHooked();

}  // namespace eng::input
