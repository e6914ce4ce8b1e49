#pragma once

#include <memory>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/a_button.h"

// Three small pages that announce a reward granted elsewhere; none changes the inventory.
// Each runs its payload's OnClosed after it closed.
namespace Orvane {

struct UIRewardSkinPageVo : UIVo {
    int skinId = 0;
};

struct UIRewardSwitchAdCardPageVo : UIVo {
    int num1 = 0;  // spent, counted down
    int num2 = 0;  // gained, counted up
    int itemId1 = 0;
    int itemId2 = 0;
};

struct UIRewardUnlockGetPageVo : UIVo {
    int itemId = 0;
};

// A newly unlocked skin pops in and, over the lobby, flies to the profile button.
class UIRewardSkinPage : public UIBase {
public:
    UIRewardSkinPage() = default;
    UIRewardSkinPage(const UIRewardSkinPage&) = default;

    static constexpr float kHoldSeconds = 1.5f;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

private:
    eng::Routine Showing();

    eng::Weak<eng::GameObject> itemFly;
    eng::Weak<eng::ui::Image> iconImg;
    std::shared_ptr<UIRewardSkinPageVo> vo;
    eng::RoutineHandle showing_;
};

// Coins turning into universal cards: the one number counts down as the other counts up.
class UIRewardSwitchAdCardPage : public UIBase {
public:
    UIRewardSwitchAdCardPage() = default;
    UIRewardSwitchAdCardPage(const UIRewardSwitchAdCardPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    int LastNum1() const { return lastNum1; }
    int LastNum2() const { return lastNum2; }
    bool IsButtonShown() const;

private:
    eng::Routine Showing();
    void ShowNumbers();

    eng::Weak<eng::ui::Text> numText1, numText2;
    eng::Weak<AButton> button;
    std::shared_ptr<UIRewardSwitchAdCardPageVo> vo;
    int lastNum1 = 0;
    int lastNum2 = 0;
    eng::RoutineHandle showing_;
};

// A newly available item with its name and description; its button flies it to the lobby's
// start button.
class UIRewardUnlockGetPage : public UIBase {
public:
    UIRewardUnlockGetPage() = default;
    UIRewardUnlockGetPage(const UIRewardUnlockGetPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;
    void OnBtnClick();

private:
    eng::Weak<eng::GameObject> panel, panelAnim, itemFly, itemEffect;
    eng::Weak<eng::ui::Image> maskImg, iconImg, iconImg2;
    eng::Weak<eng::ui::Text> nameText, descText;
    eng::Weak<AButton> btn;
    std::shared_ptr<UIRewardUnlockGetPageVo> vo;
    glm::vec4 defaultMaskColor{0.0f, 0.0f, 0.0f, 0.6f};
};

}  // namespace Orvane
