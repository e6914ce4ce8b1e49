#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

namespace desktop {

// Turns the window's mouse, keys and touches into the engine's touches, pointer and
// acceleration. The left button is the first finger; holding the pinch key adds a
// second one mirrored about the window centre; the wheel plays a short pinch; the
// shake key gives one frame of acceleration. Events SDL makes up from touches are
// dropped, so a tap never counts twice.
class InputMapper {
public:
    static constexpr SDL_Keycode kPinchKey = SDLK_LCTRL;
    static constexpr SDL_Keycode kShakeKey = SDLK_s;
    static constexpr int kMouseFinger = 0;
    static constexpr int kMirrorFinger = 1;
    static constexpr int kTouchFingerBase = 10;

    // Window pixels (origin top left) to screen pixels (origin bottom left).
    void SetWindowSize(glm::ivec2 windowPixels, glm::ivec2 screenPixels);
    // True when the event was input (consumed).
    bool Handle(const SDL_Event& e);
    // Once per frame before the loop steps: wheel pinches and the shake's decay.
    void BeginFrame();
    // The window lost focus: the button and keys may be let go where this window never
    // hears it, so every finger it holds down is cancelled and the pinch key let go.
    void CancelAll();
    bool MirrorHeld() const { return mirror_; }

private:
    glm::vec2 ToScreen(float windowX, float windowY) const;
    glm::vec2 Mirror(glm::vec2 p) const { return glm::vec2(screen_) - p; }
    glm::ivec2 window_{720, 1280};
    glm::ivec2 screen_{720, 1280};
    bool down_ = false;
    bool mirror_ = false;
    glm::vec2 last_{0.0f};
    int pinchFrames_ = 0;  // frames left in a wheel pinch
    float pinchSpread_ = 0.0f;
    float pinchStep_ = 0.0f;
    int shakeFrames_ = 0;
};

}  // namespace desktop
