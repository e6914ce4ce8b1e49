/*
 * Drives the popup pages that sell the no-ads subscriptions, the starter pack and the upgrade
 * packs. InitEvent finds the child widgets and wires their callbacks, and InitView then loads what
 * belongs to one showing, such as the payload, row, price and countdown, and reports the offer as
 * shown. The starter and upgrade pages share a base that fills rewards and prices from shopCfg, so
 * that row has to be set before either fill. Delayed and button callbacks that use a page hold it
 * weakly, because they can fire after it is gone.
 */
#include "shop/pages/offer_pages.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "engine/core/cs_format.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/payload.h"
#include "puzzle/level/level_controller.h"
#include "shop/pages/card_helpers.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

// Gives null both when the table is not loaded and when the id has no row.
const GameConfig::Game_ShopCfg* ShopRow(int id) {
    const auto& table = GameConfig::ConfigData::game_shop;
    return table ? table->GetById(id, false) : nullptr;
}

// Wraps the found component in a weak handle. Users call Get and test the result, so a page whose
// layout lacks a widget skips that part.
template <typename T>
eng::Weak<T> ChildOf(eng::GameObject* root, const char* path) {
    return eng::Weak<T>(shop_cards::ChildComponent<T>(root, path));
}

void UpdateLobbyButtons() { PubSubManager::instance().Publish(GameGlobalEventConfig::EventID_Home_UpdateBtn); }

constexpr char kIdle[] = "anim_NoADs01";
constexpr char kSwing[] = "anim_NoADs02";

}  // namespace

// ---- 4006: the no-ads offer before an interstitial ----

void UIGiftPackNoAdPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    closeBtn = ChildOf<AButton>(go, "Panel/CloseBtn");
    cancelBtn = ChildOf<AButton>(go, "Panel/BtnGroup/BtnCancel");
    buyBtn = ChildOf<PurchaseProp>(go, "Panel/BtnGroup/BtnBuy");
    auto self = eng::Weak<UIGiftPackNoAdPage>(this);
    // Both buttons share one handler, so closing and cancelling mean the same to the opener.
    for (auto* b : {closeBtn.Get(), cancelBtn.Get()}) {
        if (b != nullptr) b->SetClickCallback([self] {
            if (self) self->OnDismiss();
        });
    }
    PubSubManager::instance().Register(GameGlobalEventConfig::Shop_BuyCharge, *this,
                                       PlainHandler(this, &UIGiftPackNoAdPage::CheckSold));
}

void UIGiftPackNoAdPage::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null on a different payload type instead of throwing. vo
    // is then null, and a dismissal just closes the page.
    const auto* payload = std::any_cast<std::shared_ptr<UIGiftPackNoAdPageVo>>(&Data());
    vo = payload != nullptr ? *payload : nullptr;
    shopCfg = ShopRow(shopId);
    if (auto* b = buyBtn.Get()) b->SetData(shopCfg, "NoAds_4003");
    GameTrackEvent::TrackEventPurchaseShow({shopId}, "NoAds_4003");
}

void UIGiftPackNoAdPage::OnDismiss() {
    // the opener's flow goes on once, whichever button the player chose
    auto action = vo ? std::exchange(vo->closeAction, nullptr) : nullptr;
    // The action has already been taken out of vo, so a second click finds nothing to run. Closing
    // comes first, so the opener continues only after this page has been told to close.
    Close();
    if (action) action();
}

void UIGiftPackNoAdPage::CheckSold() {
    // The event does not say which row was bought, so the page asks the shop whether its own row
    // can still be bought.
    if (shopCfg != nullptr && !ShopController::instance().CheckCanBuy(*shopCfg)) Close();
}

// ---- 4005 and 4012: the starter and upgrade packs ----

void UIGiftPackOfferPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    closeBtn = ChildOf<AButton>(go, "Panel/CloseBtn3");
    buyBtn = ChildOf<PurchaseProp>(go, "Panel/Btn");
    // The discount label is looked up inside the badge, which may be missing from the layout.
    if (auto* badge = shop_cards::Child(go, "Panel/Btn/Image")) precentText = shop_cards::FirstLabel(badge);
    originPriceText = ChildOf<eng::ui::Text>(go, "Panel/OriginPrice");
    auto self = eng::Weak<UIGiftPackOfferPage>(this);
    if (auto* b = closeBtn.Get()) b->SetClickCallback([self] {
        if (self) self->Close();
    });
    PubSubManager::instance().Register(GameGlobalEventConfig::Shop_BuyCharge, *this,
                                       PlainHandler(this, &UIGiftPackOfferPage::CheckSold));
}

void UIGiftPackOfferPage::FillRewards() {
    eng::GameObject* group = shop_cards::Child(GetGameObject(), "Panel/Group");
    if (group == nullptr || shopCfg == nullptr) return;
    const auto& row = *shopCfg;
    const std::size_t n = std::min(row.RewardType.size(), row.RewardAmount.size());
    // The slots are fixed by the layout and none are cloned. With four slots and two rewards,
    // slots 0 and 1 are filled and 2 and 3 are hidden, while rewards beyond the last slot are not
    // shown.
    for (int i = 0; i < group->ChildCount(); ++i) {
        eng::GameObject* slot = group->GetChild(i);
        const bool used = static_cast<std::size_t>(i) < n;
        slot->SetActive(used);
        if (!used) continue;
        shop_cards::SetItemIcon(shop_cards::ChildComponent<eng::ui::Image>(slot, "Icon"), row.RewardType[i]);
        if (auto* label = shop_cards::ChildComponent<eng::ui::Text>(slot, "Num")) {
            label->SetText(ItemController::instance().GetItemCountDesc(row.RewardType[i], row.RewardAmount[i]));
        }
    }
}

void UIGiftPackOfferPage::FillPrices() {
    if (shopCfg == nullptr) return;
    if (auto* b = buyBtn.Get()) b->SetData(shopCfg, curScene);
    if (auto* t = precentText.Get()) t->SetText(shopCfg->Discount);
    if (auto* t = originPriceText.Get()) {
        // The list price is derived as twice the current price with two decimals, so a price of
        // 4.99 shows 9.98.
        t->SetText(fmt::format("{:.2f}", 2.0 * static_cast<double>(ShopController::instance().GetPrice(*shopCfg))));
    }
}

void UIGiftPackOfferPage::CheckSold() {
    if (shopCfg != nullptr && !ShopController::instance().CheckCanBuy(*shopCfg)) Close();
}

void UIGiftPackStarterPage::InitEvent() {
    UIGiftPackOfferPage::InitEvent();
    countDownText = ChildOf<eng::ui::CountdownLabel>(GetGameObject(), "Panel/TimeItem");
    // The row must be set before FillRewards, which returns without doing anything while shopCfg
    // is null.
    shopCfg = ShopRow(2001);
    // the starter pack never changes: its rewards are filled once
    FillRewards();
    // The callback captures nothing from the page, so it works whether or not the page still
    // exists.
    if (auto* b = buyBtn.Get()) b->SetSuccessCB([](const GameConfig::Game_ShopCfg&) { UpdateLobbyButtons(); });
}

void UIGiftPackStarterPage::InitView() {
    UIBase::InitView();
    // The scene is read before FillPrices, which passes curScene on to the buy button. The
    // tracking call below reports the same value.
    curScene = ShopController::instance().GetOpenSceneVal("StarterPack");
    FillPrices();
    if (auto* c = countDownText.Get()) {
        auto self = eng::Weak<UIGiftPackStarterPage>(this);
        // The offer ends with its countdown, so the page closes itself if it is still open then.
        c->StartWithEndTime(ShopController::instance().GetStarterGiftPackEndTimeStamp(), [self] {
            if (self) self->Close();
        });
    }
    GameTrackEvent::TrackEventPurchaseShow({2001}, curScene);
}

void UIGiftPackUpgradePage::InitEvent() {
    UIGiftPackOfferPage::InitEvent();
    eng::GameObject* go = GetGameObject();
    precentTran = shop_cards::Child(go, "Panel/Btn/Image");
    buyLockTran = shop_cards::Child(go, "Panel/Btn/Lock");
    lockTipsText = ChildOf<eng::ui::Text>(go, "Panel/LockTips");
    if (auto* b = buyBtn.Get()) b->SetSuccessCB([](const GameConfig::Game_ShopCfg&) { UpdateLobbyButtons(); });
}

void UIGiftPackUpgradePage::InitView() {
    UIBase::InitView();
    // The row is fetched on each showing, so prices, lock state and rewards are all filled again
    // from it below.
    shopCfg = ShopController::instance().GetUpgradeShopCfg(0);
    // Without an upgrade row there is nothing to sell, and the lines below read the row without
    // further checks.
    if (shopCfg == nullptr) {
        Close();
        return;
    }
    curScene = ShopController::instance().GetOpenSceneVal("UpgradePack");
    FillPrices();
    // The unlock level itself counts as unlocked. With UnlockLevel 20, level 19 is locked and
    // level 20 is not.
    _isUnLock = LevelController::instance().LevelId() >= shopCfg->UnlockLevel;
    if (auto* go = buyLockTran.Get()) go->SetActive(!_isUnLock);
    if (auto* t = lockTipsText.Get()) {
        t->GetGameObject()->SetActive(!_isUnLock);
        if (!_isUnLock) t->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(302), shopCfg->UnlockLevel));
    }
    // The discount badge and the lock are shown in turn: the badge only when unlocked, the lock
    // only when locked.
    if (auto* go = precentTran.Get()) go->SetActive(_isUnLock);
    // a locked pack says why instead of buying
    if (auto* b = buyBtn.Get()) {
        b->SetCanBuy(_isUnLock);
        b->SetBuyFailTipsLanguageId(303);
    }
    FillRewards();
    GameTrackEvent::TrackEventPurchaseShow({shopCfg->id}, curScene);
    GameTrackEvent::TrackEvent("LevelPack", TrackProperties{{"id", shopCfg->id}});
}

// ---- 4009: the lobby's no-ads offer ----

void UINoAdPackPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    purchaseBtn = go->GetComponentInChildren<PurchaseProp>(true);
    closeBtn = ChildOf<AButton>(go, "closeBtn");
    chuiziSkeleton = ChildOf<eng::anim::SkeletonGraphic>(go, "chuiziSkeleton");
    bgRect = shop_cards::Child(go, "bg");
    auto self = eng::Weak<UINoAdPackPage>(this);
    if (auto* b = purchaseBtn.Get()) {
        // The row is fixed, so the button is set up once here. InitView only restores its look and
        // its clickable state.
        b->SetData(ShopRow(4001), "NoAds_4001");
        b->SetSuccessCB([self](const GameConfig::Game_ShopCfg&) {
            if (self) self->OnBought();
        });
    }
    if (auto* b = closeBtn.Get()) b->SetClickCallback([self] {
        if (self) self->Close();
    });
}

void UINoAdPackPage::InitView() {
    UIBase::InitView();
    const auto* payload = PayloadAs<UIVo>(Data());
    // The page keeps its own copy of the payload, so Close can still reach OnClosed later. Without
    // a payload vo is null and Close runs no callback.
    vo = payload != nullptr ? std::make_shared<UIVo>(*payload) : nullptr;
    // Calls still pending from an earlier showing hold the old flag, so it is set to true and a
    // new one is made. Resetting the same flag to false would bring the old loop back to life
    // beside the new one.
    if (cancellationTokenSource) *cancellationTokenSource = true;
    cancellationTokenSource = std::make_shared<bool>(false);
    // Undoes the grey, disabled state that OnBought leaves behind, in case the page is shown
    // again.
    if (auto* b = purchaseBtn.Get()) {
        if (auto* grey = b->GetGameObject()->GetComponent<eng::ui::GreyEffect>()) grey->SetFactor(0.0f);
        if (auto* button = b->btnBuy.Get()) button->SetInteractable(true);
    }
    IdleStep();
    glm::vec2 size{0.0f};
    glm::vec3 pos{0.0f};
    // The size and position are filled in by the call and applied only when it reports success, so
    // otherwise the background keeps its layout.
    if (auto* bg = bgRect.Get(); bg != nullptr && UIManager::instance().GetFullRectSizeDelta(size, pos)) {
        if (auto* rect = eng::ui::AsRect(bg->GetTransform())) {
            rect->SetSizeDelta(size);
            rect->SetPosition(pos);
        }
    }
    GameTrackEvent::TrackEventPurchaseShow({4001}, "NoAds_4001");
}

// One round of the idle animation: the hammer rests for 2 s, swings once, and starts over
// until the showing's token is cancelled.
void UINoAdPackPage::IdleStep() {
    auto* skeleton = chuiziSkeleton.Get();
    // The shared flag is copied into this round's callbacks. They go on watching their own
    // showing's flag even after the member points to a new one.
    auto token = cancellationTokenSource;
    if (skeleton == nullptr || !token || *token) return;
    auto& state = skeleton->AnimationState();
    state.ClearTrack(0);
    skeleton->SetToSetupPose();
    state.SetAnimation(0, kIdle, true);
    auto self = eng::Weak<UINoAdPackPage>(this);
    eng::tween::DelayedCall(2.0f, [self, token] {
        // The token and the page are tested again after the wait, since either may have changed
        // during the 2 s.
        if (*token || !self) return;
        auto* sk = self->chuiziSkeleton.Get();
        if (sk == nullptr) return;
        sk->AnimationState().ClearTrack(0);
        auto swing = sk->AnimationState().SetAnimation(0, kSwing, false);
        // The next round starts when the swing ends. A swing of 1.5 s makes a round of 3.5 s, and
        // a missing track counts as length 0.
        const float length = swing ? swing->Duration() : 0.0f;
        eng::tween::DelayedCall(length, [self, token] {
            if (!*token && self) self->IdleStep();
        });
    });
}

void UINoAdPackPage::OnDisable() {
    // Ends the idle loop when the page is hidden. InitView starts a new one with a new token.
    if (cancellationTokenSource) *cancellationTokenSource = true;
    UIBase::OnDisable();
}

void UINoAdPackPage::OnBought() {
    // The button is greyed and disabled at once, so it can't be pressed again while the last swing
    // plays.
    if (auto* b = purchaseBtn.Get()) {
        if (auto* grey = b->GetGameObject()->GetComponent<eng::ui::GreyEffect>()) grey->SetFactor(1.0f);
        if (auto* button = b->btnBuy.Get()) button->SetInteractable(false);
    }
    // The idle loop must stop before the last swing starts. A pending idle step would otherwise
    // clear track 0 and cut the swing short.
    if (cancellationTokenSource) *cancellationTokenSource = true;
    float length = 0.0f;
    if (auto* sk = chuiziSkeleton.Get()) {
        sk->AnimationState().ClearTrack(0);
        // If the skeleton or the track is missing, length stays 0 and the close is scheduled
        // without a wait.
        if (auto swing = sk->AnimationState().SetAnimation(0, kSwing, false)) length = swing->Duration();
    }
    UpdateLobbyButtons();
    auto self = eng::Weak<UINoAdPackPage>(this);
    // not cancellable: the page closes after the swing even if it was hidden meanwhile
    eng::tween::DelayedCall(length, [self] {
        if (self) self->Close();
    });
}

void UINoAdPackPage::Close() {
    // The callback is copied out before the base close and run after it, so it doesn't depend on
    // vo still being set and sees the page already closed by the base.
    auto closed = vo ? vo->OnClosed : nullptr;
    UIBase::Close();
    if (closed) closed();
}

}  // namespace Orvane
