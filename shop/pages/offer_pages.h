#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/config/shop_rows.h"
#include "engine/anim/skeleton.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/a_button.h"
#include "shop/pages/purchase_prop.h"

namespace Orvane {

struct UIGiftPackNoAdPageVo : UIVo {
    std::function<void()> closeAction;
};

// The no-ads offer the win and fail pages show before an interstitial (4006): the
// subscription 4003. Close and cancel go on with the opener's flow once.
class UIGiftPackNoAdPage : public UIBase {
public:
    UIGiftPackNoAdPage() = default;
    UIGiftPackNoAdPage(const UIGiftPackNoAdPage&) = default;

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void OnDismiss();

private:
    void CheckSold();

    eng::Weak<AButton> closeBtn;
    eng::Weak<AButton> cancelBtn;
    eng::Weak<PurchaseProp> buyBtn;
    int shopId = 4003;
    const GameConfig::Game_ShopCfg* shopCfg = nullptr;
    std::shared_ptr<UIGiftPackNoAdPageVo> vo;
};

// The starter pack's page (4005) and the upgrade packs' page (4012): price, discount, list
// price, the pack's rewards and a buy button.
class UIGiftPackOfferPage : public UIBase {
public:
    UIGiftPackOfferPage(const UIGiftPackOfferPage&) = default;

    using UIBase::Close;
    void InitEvent() override;

protected:
    UIGiftPackOfferPage() = default;
    void FillRewards();
    void FillPrices();
    void CheckSold();

    eng::Weak<AButton> closeBtn;
    eng::Weak<PurchaseProp> buyBtn;
    eng::Weak<eng::ui::Text> precentText;
    eng::Weak<eng::ui::Text> originPriceText;
    const GameConfig::Game_ShopCfg* shopCfg = nullptr;
    std::string curScene;
};

class UIGiftPackStarterPage : public UIGiftPackOfferPage {
public:
    UIGiftPackStarterPage() = default;
    UIGiftPackStarterPage(const UIGiftPackStarterPage&) = default;

    void InitEvent() override;
    void InitView() override;

private:
    eng::Weak<eng::ui::CountdownLabel> countDownText;
};

class UIGiftPackUpgradePage : public UIGiftPackOfferPage {
public:
    UIGiftPackUpgradePage() = default;
    UIGiftPackUpgradePage(const UIGiftPackUpgradePage&) = default;

    void InitEvent() override;
    void InitView() override;
    bool IsUnLock() const { return _isUnLock; }

private:
    eng::Weak<eng::GameObject> precentTran;
    eng::Weak<eng::GameObject> buyLockTran;
    eng::Weak<eng::ui::Text> lockTipsText;
    bool _isUnLock = false;
};

// The lobby's no-ads offer (4009): the subscription 4001 with a hammer that swings while the
// page shows; a purchase plays the last swing and closes the page.
class UINoAdPackPage : public UIBase {
public:
    UINoAdPackPage() = default;
    UINoAdPackPage(const UINoAdPackPage& other) : UIBase(other) {}

    using UIBase::Close;
    void InitEvent() override;
    void InitView() override;
    void Close() override;

protected:
    void OnDisable() override;

private:
    void IdleStep();
    void OnBought();

    eng::Weak<AButton> closeBtn;
    eng::Weak<PurchaseProp> purchaseBtn;
    eng::Weak<eng::anim::SkeletonGraphic> chuiziSkeleton;
    eng::Weak<eng::GameObject> bgRect;
    // each showing's idle loop; a new showing or the page going away ends the last one
    std::shared_ptr<bool> cancellationTokenSource;
    std::shared_ptr<UIVo> vo;
};

}  // namespace Orvane
