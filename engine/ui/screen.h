#pragma once

#include <glm/glm.hpp>

namespace eng::ui {

// The size in pixels of the surface the UI is laid out for. The window (or the
// headless runner) sets it; 1080 by 1920 until then.
glm::vec2 ScreenSize();
void SetScreenSize(glm::vec2 pixels);

}  // namespace eng::ui
