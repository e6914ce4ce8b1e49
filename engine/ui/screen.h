#pragma once

#include <glm/glm.hpp>

namespace eng::ui {

// The screen size in pixels, as the system module keeps it (1080 by 1920 until the
// window or the phone sets it), in the vector form the UI maths uses.
glm::vec2 ScreenSize();
void SetScreenSize(glm::vec2 pixels);

}  // namespace eng::ui
