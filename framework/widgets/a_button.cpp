/*
 * A button that adds a click debounce, repeated firing while held and a breathing scale to the
 * engine's button. Clicks go through OnClickFunction and holds through RepeatStep, and both end in
 * ExecuteCallback. isHolding links the two: while it is set, clicks do not run the callback and
 * the repeat chain goes on. Update drives the breathing and, after a release, the watch that
 * decides when the hold is over.
 */
#include "framework/widgets/a_button.h"

#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/bus/play_audio.h"

namespace Orvane {
namespace {

// Seconds between repeats, so a held button fires at most about 20 times a second.
constexpr float kRepeatInterval = 0.05f;

}  // namespace

// Copies the settings only. Callbacks, hold, debounce and breathing state start at their defaults,
// so a copy needs its own callback set.
AButton::AButton(const AButton& other)
    : eng::ui::Button(other),
      Sound(other.Sound),
      EnableBreathingEffect(other.EnableBreathingEffect),
      EnableHoldToTrigger(other.EnableHoldToTrigger),
      ScaleMultiplier(other.ScaleMultiplier),
      BreathingSpeed(other.BreathingSpeed),
      clickOffset(other.clickOffset) {}

// Also ends a running breathing effect and puts the scale back to 1, so setting a callback has
// that effect too.
void AButton::ResetData() {
    callback_.Clear();
    if (listening_) {
        OnClick().RemoveListener({this, &AButton::OnClickFunction});
        listening_ = false;
    }
    StopBreathingEffect();
}

void AButton::AddClick() {
    // Removes the earlier listener first, so repeated calls leave one attached and not several.
    ResetData();
    OnClick().AddListener({this, &AButton::OnClickFunction});
    listening_ = true;
}

void AButton::SetClickCallback(std::function<void()> callback) {
    // Must come before Set, because it clears callback_ through ResetData.
    AddClick();
    callback_.Set(std::move(callback));
}

// Attaches no click listener: the callback is reached through RepeatStep, or through the direct
// call in OnPointerClick.
void AButton::SetContinueClickCallback(std::function<void()> callback, std::function<void()> start,
                                       std::function<void()> end) {
    ResetData();
    callback_.Set(std::move(callback));
    startClick = std::move(start);
    endClick = std::move(end);
}

void AButton::OnClickFunction() {
    if (!_canClick || !IsInteractable() || isHolding) return;
    _canClick = false;
    // re-armed before the callback runs, so a callback that throws cannot leave the button dead
    debounce_ = eng::tween::DelayedCall(
        clickOffset, [this] { _canClick = true; }, false, this);
    ExecuteCallback();
}

void AButton::ExecuteCallback() {
    callback_.Run();
}

void AButton::OnPointerDown(eng::ui::PointerEventData& e) {
    eng::ui::Button::OnPointerDown(e);
    // Kept for ContinueCheckTouch, which also runs from Update, where there is no event to ask.
    pressCamera_ = e.pressEventCamera;
    if (Sound == ButtonSound::ButtonClick) Utils::PlayAudio("ButtonClick");
    if (EnableHoldToTrigger) {
        isHolding = true;
        watching_ = false;
        // A new press can arrive before the pending RepeatStep has noticed the release. That chain
        // then simply carries on, so there is no second chain and no second startClick.
        if (!repeating_) {
            repeating_ = true;
            if (startClick) startClick();
            RepeatStep();
        }
    }
}

// The first run comes straight from the press. A release is noticed at the next step, so endClick
// follows up to about 0.05 s after isHolding drops.
void AButton::RepeatStep() {
    if (!isHolding) {
        repeating_ = false;
        if (endClick) endClick();
        return;
    }
    ExecuteCallback();
    repeat_ = eng::tween::DelayedCall(
        kRepeatInterval, [this] { RepeatStep(); }, false, this);
}

void AButton::OnPointerUp(eng::ui::PointerEventData& e) {
    eng::ui::Button::OnPointerUp(e);
    framesWithoutTouch_ = 0;
    // The release does not end the hold by itself. The touch is checked now and then once per
    // Update until the hold is found to be over.
    watching_ = true;
    ContinueCheckTouch();
}

void AButton::ContinueCheckTouch() {
    if (!isHolding) {
        watching_ = false;
        return;
    }
    if (eng::input::TouchCount() > 0) {
        framesWithoutTouch_ = 0;
        eng::input::Touch touch = eng::input::GetTouch(0);
        switch (touch.phase) {
            case eng::input::TouchPhase::Moved:
            case eng::input::TouchPhase::Stationary: {
                auto* rect = eng::ui::AsRect(GetTransform());
                if (rect != nullptr &&
                    !eng::ui::RectangleContainsScreenPoint(*rect, touch.position, pressCamera_)) {
                    isHolding = false;
                }
                break;
            }
            case eng::input::TouchPhase::Ended:
            case eng::input::TouchPhase::Canceled:
                isHolding = false;
                break;
            case eng::input::TouchPhase::Began:
                break;
        }
    } else if (++framesWithoutTouch_ > 1) {
        isHolding = false;
    }
    if (!isHolding) watching_ = false;
}

void AButton::OnPointerExit(eng::ui::PointerEventData& e) {
    eng::ui::Button::OnPointerExit(e);
    isHolding = false;
}

void AButton::OnPointerClick(eng::ui::PointerEventData& e) {
    (void)e;
    // a finger that was down before the button showed is no press of it
    if (!AcceptClick()) return;
    OnClick().Invoke();
    // the click event's own call, when attached, already ran: the debounce makes this one nothing
    OnClickFunction();
}

void AButton::Start() {
    if (EnableBreathingEffect) StartBreathingEffect();
}

void AButton::StartBreathingEffect() {
    breathing_ = true;
    breathUp_ = true;
    breathElapsed_ = 0.0f;
    // The first leg starts from the present scale, so the button does not jump.
    breathFrom_ = GetTransform()->LocalScale();
}

void AButton::StopBreathingEffect() {
    // A button that is not breathing keeps whatever scale it has.
    if (!breathing_) return;
    breathing_ = false;
    GetTransform()->SetLocalScale(glm::vec3(1.0f));
}

void AButton::Update() {
    if (watching_) ContinueCheckTouch();
    if (!breathing_) return;
    glm::vec3 target = breathUp_ ? glm::vec3(ScaleMultiplier) : glm::vec3(1.0f);
    // BreathingSpeed is the seconds one leg takes, so a larger value is slower. At the end of a
    // leg the scale lands exactly on its target and the direction turns.
    if (breathElapsed_ >= BreathingSpeed) {
        GetTransform()->SetLocalScale(target);
        breathUp_ = !breathUp_;
        breathElapsed_ = 0.0f;
        breathFrom_ = target;
        target = breathUp_ ? glm::vec3(ScaleMultiplier) : glm::vec3(1.0f);
    }
    // With ScaleMultiplier 1.2 and BreathingSpeed 1, half a second into the growing leg from 1
    // gives 1.1. A speed of 0 uses t = 1 instead of dividing by zero.
    float t = BreathingSpeed > 0.0f ? std::clamp(breathElapsed_ / BreathingSpeed, 0.0f, 1.0f) : 1.0f;
    GetTransform()->SetLocalScale(breathFrom_ + (target - breathFrom_) * t);
    breathElapsed_ += eng::Time::DeltaTime();
}

void AButton::OnDisable() {
    eng::ui::Button::OnDisable();
    // A disabled button may get no release event, so the hold is ended here.
    isHolding = false;
}

void AButton::OnDestroy() {
    ResetData();
    breathing_ = false;
}

}  // namespace Orvane
