/*
 * Runs one callback for the toggle's reported changes. SetClickCallback binds OnClickFunction to
 * the value event, and OnClickFunction updates the check graphic, drops a report of an unchanged
 * state unless RepeatClick is set, asks for the sound and runs the callback. TouchCallback takes
 * the same path with playSound off.
 */
#include "framework/widgets/a_toggle.h"

#include "engine/scene/game_object.h"
#include "framework/bus/play_audio.h"

namespace Orvane {

AToggle::AToggle(const AToggle& other)
    : eng::ui::Toggle(other),
      Sound(other.Sound),
      HideGraphic(other.HideGraphic),
      RepeatClick(other.RepeatClick) {}

void AToggle::Awake() {
    eng::ui::Toggle::Awake();
    if (HideGraphic && CheckGraphic() != nullptr) CheckGraphic()->GetGameObject()->SetActive(false);
}

void AToggle::OnDestroy() {
    resetData();
    eng::ui::Toggle::OnDestroy();
}

void AToggle::resetData() {
    callback_.Clear();
    if (listening_) {
        OnValueChanged().RemoveListener({this, &AToggle::OnClickFunction});
        listening_ = false;
    }
}

void AToggle::AddClick() {
    // Dropping the old callback and listener first keeps repeated calls from stacking listeners.
    resetData();
    OnValueChanged().AddListener({this, &AToggle::OnClickFunction});
    listening_ = true;
}

void AToggle::SetClickCallback(std::function<void()> callback) {
    AddClick();
    callback_.Set(std::move(callback));
}

void AToggle::OnClickFunction(bool boo) {
    if (HideGraphic && CheckGraphic() != nullptr) CheckGraphic()->GetGameObject()->SetActive(boo);
    if (oldIsOn == IsOn() && !RepeatClick) return;
    oldIsOn = IsOn();
    // the clip name the sound module answers; it plays nothing while sound is off
    if (Sound != ButtonSound::Empty && playSound) Utils::PlayAudio(kSound);
    callback_.Run();
    playSound = true;
}

void AToggle::TouchCallback() {
    playSound = false;
    if (IsOn()) {
        // Already on, so the handler is called directly; it still returns early when oldIsOn is
        // true and RepeatClick is off.
        OnClickFunction(true);
    } else {
        SetIsOn(true);
    }
}

}  // namespace Orvane
