#pragma once

#include <glm/glm.hpp>

// Scripted input for headless runs and tests, and the entry the window's event
// source feeds. Everything is applied at the start of the next frame; a finger or
// button changes phase at most once per frame, so a press and release injected
// together are seen on two frames.
namespace eng::input {

void InjectTouchBegin(int fingerId, glm::vec2 position);
void InjectTouchMove(int fingerId, glm::vec2 position);
void InjectTouchEnd(int fingerId, glm::vec2 position);
void InjectTouchCancel(int fingerId);

void InjectPointerDown(glm::vec2 position, int button = 0);
void InjectPointerMove(glm::vec2 position);
void InjectPointerUp(glm::vec2 position, int button = 0);

void InjectScroll(glm::vec2 delta);

void InjectAcceleration(glm::vec3 g);

}  // namespace eng::input
