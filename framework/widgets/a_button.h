#pragma once

#include <any>
#include <functional>

#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "framework/widgets/click_callback.h"

namespace Orvane {

enum class ButtonSound { Empty = 0, ButtonClick = 1 };

// The button of every page: a callback set from code (set, never accumulated), a
// 0.2 s click debounce, the click sound asked for over the bus at every press, an
// optional hold-to-repeat and an optional breathing scale.
class AButton : public eng::ui::Button {
public:
    AButton() = default;
    AButton(const AButton& other);

    ButtonSound Sound = ButtonSound::ButtonClick;
    bool EnableBreathingEffect = false;
    bool EnableHoldToTrigger = false;
    float ScaleMultiplier = 1.1f;
    float BreathingSpeed = 1.0f;
    float clickOffset = 0.2f;

    void SetClickCallback(std::function<void()> callback);
    template <typename T>
    void SetClickCallback(std::function<void(T)> callback, T data) {
        AddClick();
        callback_.Set<T>(std::move(callback), std::move(data));
    }
    // A hold button's callbacks: `callback` runs at the press, every 0.05 s while held
    // and once more for the click that ends the hold.
    void SetContinueClickCallback(std::function<void()> callback, std::function<void()> startClick,
                                  std::function<void()> endClick);
    // The click handling from code, with the same debounce and tests as a real click.
    void TouchCallback() { OnClickFunction(); }
    void StartBreathingEffect();
    void StopBreathingEffect();

    bool CanClick() const { return _canClick && IsInteractable(); }
    bool IsHolding() const { return isHolding; }
    bool IsBreathing() const { return breathing_; }

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;
    void OnPointerExit(eng::ui::PointerEventData& e) override;
    void OnPointerClick(eng::ui::PointerEventData& e) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResetData();
    void AddClick();
    void OnClickFunction();
    void ExecuteCallback();
    void RepeatStep();
    void ContinueCheckTouch();

    ClickCallback callback_;
    std::function<void()> startClick;
    std::function<void()> endClick;
    bool _canClick = true;
    bool isHolding = false;
    bool repeating_ = false;
    bool watching_ = false;
    int framesWithoutTouch_ = 0;
    eng::ui::UiCamera* pressCamera_ = nullptr;
    bool listening_ = false;
    eng::tween::Tween debounce_;
    eng::tween::Tween repeat_;
    // breathing: half-breaths from the scale at their start to the target
    bool breathing_ = false;
    bool breathUp_ = true;
    float breathElapsed_ = 0.0f;
    glm::vec3 breathFrom_{1.0f};
};

}  // namespace Orvane
