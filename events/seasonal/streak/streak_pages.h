#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/config/shop_rows.h"
#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "events/seasonal/streak/streak_act_page_vo.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/ui_anim_page.h"

namespace Orvane {

// The one-hour charge gift after the day's first loss (shop row 1001): its rewards, price
// against a doubled former price, the discount and the hour's countdown.
class PurchaseProp;

class UIGiftWinningStreakChargePage : public UIBase {
public:
    UIGiftWinningStreakChargePage() = default;
    UIGiftWinningStreakChargePage(const UIGiftWinningStreakChargePage&) = default;

    static constexpr const char* curScene = "WinningStreakCharge";

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnBuyBtnClick();

private:
    void BuildCells();
    void OnBuyCharge();

    const GameConfig::Game_ShopCfg* shopCfg = nullptr;
    std::shared_ptr<UIVo> vo;
    eng::Weak<PurchaseProp> purchase;
    eng::Weak<eng::ui::Text> price, oriPriceText, discount;
    eng::Weak<eng::ui::CountdownLabel> countDown;
};

// The invitation to join during the window.
class UIStreakActivityJoinPage : public UIBase {
public:
    UIStreakActivityJoinPage() = default;
    UIStreakActivityJoinPage(const UIStreakActivityJoinPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void OnJoinBtnClick();
    void OnCloseBtnClick();

private:
    std::shared_ptr<UIVo> vo;
    eng::Weak<eng::ui::Text> desc, btnText;
    eng::Weak<eng::ui::CountdownLabel> countDown;
};

// The run: a path of eight steps with the player's head on the step of the wins so far; a
// counted win steps it up, a broken run drops it.
class UIStreakActivityPage : public UIBase {
public:
    UIStreakActivityPage() = default;
    UIStreakActivityPage(const UIStreakActivityPage&) = default;

    static constexpr float extraY = 50.0f;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    eng::Transform* GetPosChild(int posIdx) const;
    void OnTipBtnClick();
    void OnAwardBtnClick();
    void OnCloseBtnClick();
    bool IsCanJoin() const { return isCanJoin; }
    bool IsAnimating() const { return animating.IsRunning(); }

private:
    eng::Routine PlayStepUp();
    eng::Routine PlayFall();
    void PlaceOn(int step);
    void SetProgress(int shown);

    std::shared_ptr<UIStreakActPageVo> vo;
    eng::Weak<eng::Transform> pathTrans, selfPos;
    eng::Weak<eng::ui::Image> headImg;
    eng::Weak<eng::GameObject> bubbleItemReward, proObj, failDesc, rippleEffect, awardBtn;
    eng::Weak<eng::ui::Text> proDesc, proLevelVal;
    eng::Weak<eng::ui::CountdownLabel> countDownText;
    eng::RoutineHandle animating;
    bool isCanJoin = false;
};

// The page classes, for the page manager and the templates.
void RegisterStreakPageComponents();

}  // namespace Orvane
