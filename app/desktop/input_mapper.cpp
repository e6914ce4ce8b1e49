/*
 * Turns SDL events into injected engine input, and plays out over later frames the gestures that a
 * single event can only start. Handle acts at once on buttons, motion, keys and touches; for a
 * wheel notch or a shake it injects the first state and sets a frame counter that BeginFrame runs
 * down. The held button and the wheel pinch share fingers 0 and 1, so down_ and pinchFrames_ tell
 * who has them and are not both set at once. CancelAll gives up whatever either of them holds.
 */
#include "app/desktop/input_mapper.h"

#include <algorithm>

#include "engine/input/inject.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace desktop {

namespace {
// Four frames make three moves and an end: one notch up takes the spread from 120 to 138, 156 and
// 174, then lifts the fingers at 192.
constexpr int kWheelPinchFrames = 4;
constexpr float kWheelPinchStart = 120.0f;
constexpr float kWheelPinchStep = 18.0f;  // pixels per frame and wheel notch
const glm::vec3 kShake{2.6f, -1.6f, 0.4f};
const glm::vec3 kRest{0.0f, -1.0f, 0.0f};
}  // namespace

void InputMapper::SetWindowSize(glm::ivec2 windowPixels, glm::ivec2 screenPixels) {
    // Both sizes are kept at 1 or more, so ToScreen has no zero width or height to divide by.
    window_ = glm::max(windowPixels, glm::ivec2(1));
    screen_ = glm::max(screenPixels, glm::ivec2(1));
}

glm::vec2 InputMapper::ToScreen(float x, float y) const {
    glm::vec2 scale = glm::vec2(screen_) / glm::vec2(window_);
    // y is scaled before it is flipped: with a 360x640 window over a 720x1280 screen, (90, 160)
    // becomes (180, 1280 - 320) = (180, 960).
    return {x * scale.x, static_cast<float>(screen_.y) - y * scale.y};
}

bool InputMapper::Handle(const SDL_Event& e) {
    using namespace eng::input;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // made up from a touch
            if (e.button.button == SDL_BUTTON_LEFT) {
                glm::vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                last_ = p;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    if (pinchFrames_ > 0) {
                        // the wheel's pinch lends the same two fingers: it ends before the press takes one
                        glm::vec2 c = glm::vec2(screen_) * 0.5f;
                        InjectTouchEnd(kMouseFinger, c - glm::vec2(pinchSpread_, 0));
                        InjectTouchEnd(kMirrorFinger, c + glm::vec2(pinchSpread_, 0));
                        pinchFrames_ = 0;
                    }
                    down_ = true;
                    InjectPointerDown(p, 0);
                    InjectTouchBegin(kMouseFinger, p);
                    if (mirror_) InjectTouchBegin(kMirrorFinger, Mirror(p));
                } else if (down_) {
                    // A release counts only while its press is still held here; after CancelAll a
                    // late button-up injects nothing.
                    down_ = false;
                    InjectPointerUp(p, 0);
                    InjectTouchEnd(kMouseFinger, p);
                    if (mirror_) InjectTouchEnd(kMirrorFinger, Mirror(p));
                }
            }
            return true;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            glm::vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Kept with or without a button down: key events and CancelAll carry no position, so
            // they use this one.
            last_ = p;
            InjectPointerMove(p);
            if (down_) {
                InjectTouchMove(kMouseFinger, p);
                if (mirror_) InjectTouchMove(kMirrorFinger, Mirror(p));
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float notches = static_cast<float>(e.wheel.y);
            InjectScroll({static_cast<float>(e.wheel.x), notches});
            if (notches != 0.0f && pinchFrames_ == 0 && !down_) {
                // two fingers about the centre moving apart (wheel up) or together
                glm::vec2 c = glm::vec2(screen_) * 0.5f;
                pinchSpread_ = kWheelPinchStart;
                // Wheel down gives a negative step and the fingers close in: one notch goes 120,
                // 102, 84, 66 and ends at 48. Notches that come while a pinch plays still scroll,
                // but do not restart it.
                pinchStep_ = kWheelPinchStep * notches;
                pinchFrames_ = kWheelPinchFrames;
                InjectTouchBegin(kMouseFinger, c - glm::vec2(pinchSpread_, 0));
                InjectTouchBegin(kMirrorFinger, c + glm::vec2(pinchSpread_, 0));
            }
            return true;
        }
        case SDL_KEYDOWN:
            // a held Backspace keeps deleting; the other keys act once per press
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                if (auto* field = eng::ui::InputField::Focused()) field->Backspace();
                return true;
            }
            // Without this a held pinch key would begin the mirror finger again at each repeat,
            // and a held shake key would keep restarting the shake.
            if (e.key.repeat != 0) return true;
            if (e.key.keysym.sym == kPinchKey) {
                mirror_ = true;
                // With the button already down the second finger joins at once; otherwise the next
                // press begins both.
                if (down_) InjectTouchBegin(kMirrorFinger, Mirror(last_));
            } else if (e.key.keysym.sym == kShakeKey && eng::ui::InputField::Focused() == nullptr) {
                shakeFrames_ = 2;  // this frame's BeginFrame counts one; the next one puts it back
                InjectAcceleration(kShake);
            }
            return true;
        case SDL_KEYUP:
            if (e.key.keysym.sym == kPinchKey) {
                // The mirror finger exists only while the button is down too, so a key let go on
                // its own ends no touch.
                if (mirror_ && down_) InjectTouchEnd(kMirrorFinger, Mirror(last_));
                mirror_ = false;
            }
            return true;
        case SDL_TEXTINPUT:
            if (auto* field = eng::ui::InputField::Focused()) field->InsertText(e.text.text);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::vec2 p(e.tfinger.x * static_cast<float>(screen_.x), (1.0f - e.tfinger.y) * static_cast<float>(screen_.y));
            // Real touches are numbered from 10 up, clear of the mouse's 0 and 1, so a tap can
            // overlap a mouse press.
            int id = kTouchFingerBase + static_cast<int>(e.tfinger.fingerId % 1000);
            if (e.type == SDL_FINGERDOWN) InjectTouchBegin(id, p);
            else if (e.type == SDL_FINGERMOTION) InjectTouchMove(id, p);
            else InjectTouchEnd(id, p);
            return true;
        }
        default:
            return false;
    }
}

void InputMapper::CancelAll() {
    using namespace eng::input;
    if (down_) InjectPointerUp(last_, 0);
    // The conditions read the old state, so the flags are cleared after them. A wheel pinch holds
    // both fingers without down_ or mirror_ being set.
    if (down_ || pinchFrames_ > 0) InjectTouchCancel(kMouseFinger);
    if ((down_ && mirror_) || pinchFrames_ > 0) InjectTouchCancel(kMirrorFinger);
    down_ = false;
    mirror_ = false;
    pinchFrames_ = 0;
}

void InputMapper::BeginFrame() {
    using namespace eng::input;
    if (shakeFrames_ > 0 && --shakeFrames_ == 0) InjectAcceleration(kRest);
    if (pinchFrames_ > 0) {
        glm::vec2 c = glm::vec2(screen_) * 0.5f;
        // The floor of 8 keeps the two fingers from crossing: three notches down step by -54, so
        // the spread goes 120, 66, 12, 8 and ends at 8.
        pinchSpread_ = std::max(8.0f, pinchSpread_ + pinchStep_);
        if (--pinchFrames_ > 0) {
            InjectTouchMove(kMouseFinger, c - glm::vec2(pinchSpread_, 0));
            InjectTouchMove(kMirrorFinger, c + glm::vec2(pinchSpread_, 0));
        } else {
            InjectTouchEnd(kMouseFinger, c - glm::vec2(pinchSpread_, 0));
            InjectTouchEnd(kMirrorFinger, c + glm::vec2(pinchSpread_, 0));
        }
    }
}

}  // namespace desktop
