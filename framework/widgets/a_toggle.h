#pragma once

#include <any>
#include <functional>

#include "engine/ui/toggle.h"
#include "framework/widgets/a_button.h"

namespace Orvane {

// The toggle of every page: a callback set from code for every reported change, a
// click sound, an option that shows the check graphic only while on, and selection
// from code without the sound.
class AToggle : public eng::ui::Toggle {
public:
    AToggle() = default;
    AToggle(const AToggle& other);

    ButtonSound Sound = ButtonSound::Empty;
    bool HideGraphic = false;
    bool RepeatClick = false;

    void SetClickCallback(std::function<void()> callback);
    template <typename T>
    void SetClickCallback(std::function<void(T)> callback, T data) {
        AddClick();
        callback_.Set<T>(std::move(callback), std::move(data));
    }
    // Selects the toggle from code, without the sound of the change it reports.
    void TouchCallback();

    // The sound a reported change asks for; the sound module plays it.
    static constexpr char kSound[] = "Sound/Button";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void resetData();
    void AddClick();
    void OnClickFunction(bool boo);

    ClickCallback callback_;
    bool oldIsOn = false;
    bool playSound = true;
    bool listening_ = false;
};

}  // namespace Orvane
