#pragma once

#include <functional>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"

namespace Orvane {

// The page before a normal level once the winning streak is open: the level number, a
// hint for hard levels, the streak badge, and the start button.
class UIGameStartPage : public UIBase {
public:
    UIGameStartPage() = default;
    UIGameStartPage(const UIGameStartPage&) = default;

    static constexpr float kLabelShiftX = 25.0f;

    void InitEvent() override;
    void InitView() override;

    void OnCloseBtnClick();
    void OnStartBtnClick();

    // The level start; the level flow's by default, replaceable for tests.
    static void SetLevelStart(std::function<bool()> start);

    eng::ui::Text* Title() const { return titleText.Get(); }
    eng::ui::RectTransform* StartLabel() const { return startLabel.Get(); }
    eng::GameObject* Tip(int i) const { return diffTips[i].Get(); }

private:
    eng::Weak<eng::ui::Text> titleText;
    eng::Weak<eng::ui::RectTransform> startLabel;
    eng::Weak<eng::GameObject> diffTips[2];
    eng::Weak<eng::GameObject> itemWinningStreak;
};

}  // namespace Orvane
