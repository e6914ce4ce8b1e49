#pragma once

#include <memory>
#include <vector>

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "events/seasonal/easter/easter_page_vo.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"

namespace Orvane {

class CurrencyBar;
class UIFly;

// The day's login award: claiming or closing both grant it once and fly the eggs to the
// counter, then the challenge page opens; a double tap on the mask skips the flight.
class UIEasterLoginPage : public UIBase {
public:
    UIEasterLoginPage() = default;
    UIEasterLoginPage(const UIEasterLoginPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

    void OnClaim(eng::Transform* from);
    void OnMaskClick();

private:
    void Finish();

    eng::Weak<eng::GameObject> mask;
    eng::Weak<eng::ui::Text> restTime;
    eng::Weak<UIFly> fly;
    eng::Weak<CurrencyBar> eggs;
    std::function<void()> maskClickAction;
    int maskClickCount = 0;
    bool _isCallbackInvoked = false;
};

// The daily gift (16001, once a day) and the all-levels gift (16002, once).
class UIEasterGiftPage : public UIBase {
public:
    UIEasterGiftPage() = default;
    UIEasterGiftPage(const UIEasterGiftPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void OnDisable() override;

    void UpdateView();
    void OnDailyBuy();
    void OnLimitBuy();

private:
    eng::Routine UpdateData();

    eng::Weak<eng::GameObject> dailyBtn, limitBtn, todayRest, effect;
    eng::Weak<eng::ui::Text> limitRest;
    eng::RoutineHandle serverTime;
};

// Eggs for items: the fixed cells of items offered while the player owns none, and one cell
// per further row with its stock.
class UIEasterExchangePage : public UIBase {
public:
    UIEasterExchangePage() = default;
    UIEasterExchangePage(const UIEasterExchangePage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateExchangeInfo();
    void OnExchange(int rowId);

private:
    eng::Weak<eng::GameObject> group1, group2;
    eng::Weak<eng::ui::CountdownLabel> countDown;
    eng::Weak<CurrencyBar> eggs;
};

// Asks before an exchange; its tick turns the question off for later exchanges.
class UIEasterExchangeTip : public UIBase {
public:
    UIEasterExchangeTip() = default;
    UIEasterExchangeTip(const UIEasterExchangeTip&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;

    void OnSure();
    void OnToggle();
    void CloseAction();
    bool Ticked() const;

private:
    UIEasterExchangeTipVo vo;
    eng::Weak<eng::GameObject> tick;
};

// The event is over: closing it runs the payload's OnClosed (the results).
class UIEasterEndTip : public UIBase {
public:
    UIEasterEndTip() = default;
    UIEasterEndTip(const UIEasterEndTip&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;

private:
    std::shared_ptr<UIVo> vo;
};

void RegisterEasterOfferPageComponents();

}  // namespace Orvane
