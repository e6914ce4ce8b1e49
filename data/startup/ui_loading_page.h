#pragma once

#include <array>
#include <string>

#include "engine/core/weak.h"
#include "framework/ui/ui_base.h"

namespace eng::ui {
class RectTransform;
class Text;
}  // namespace eng::ui

namespace Orvane {

// A plain overlay over the screen while something loads. Openings and close requests
// balance; whatever happens, it closes itself after its time-out.
class UILoadingPage : public UIBase {
public:
    static constexpr float kDefaultDuration = 5.0f;

    UILoadingPage() = default;
    UILoadingPage(const UILoadingPage&) = default;

    void InitView() override;
    void CloseLoading();
    using UIBase::Close;
    void Close() override;

    int LoadingNum = 0;
    float duration = kDefaultDuration;
    float timer = 0.0f;

protected:
    void Update() override;
};

// The scene-change overlay: as the plain one, with a "Loading" text whose dots step.
class UILoadingScenePage : public UILoadingPage {
public:
    UILoadingScenePage() = default;
    UILoadingScenePage(const UILoadingScenePage&) = default;

    void InitEvent() override;
    void InitView() override;

    eng::Weak<eng::ui::Text> loadingTxt;
    eng::Weak<eng::ui::RectTransform> Safe;
    float loadingDuration = 0.5f;
    float loadingTimer = 0.0f;
    int loadingDotIndex = 0;
    std::array<std::string, 4> dots{".", "..", "...", "...."};

protected:
    void Update() override;
};

}  // namespace Orvane
