/*
 * Shows the event's login award, gifts, egg exchange, exchange confirmation and end notice, and
 * turns taps into calls on the Easter controller or the shop. Pages find their children by path in
 * InitEvent and fill them in InitView. Progress, counts and gift state stay in the controller, so
 * a redraw reads them afresh after a purchase or a bus event. The exchange page hands a table row
 * to the confirmation page, which spends the eggs itself.
 */
#include "events/seasonal/easter/easter_offer_pages.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "data/config/config_data.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/game_manager.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/effects/effects.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/utils.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/currency_bar.h"
#include "framework/widgets/ui_anim_page.h"
#include "framework/widgets/ui_fly.h"
#include "lobby/home/open_page.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/page_children.h"
#include "shop/rewards/reward_item.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using reward_pages::ChildComponent;
using reward_pages::SetActive;

constexpr int kEgg = EasterActController::kItemEasterEgg;
constexpr const char* kScene = "EasterActivity";

EasterActController& Act() { return EasterActController::instance(); }
std::string Text(int id) { return LanguageManager::GetLanguageTxt(id); }

// A path without a Text component is skipped, so a template may leave a label out.
void SetText(eng::GameObject* root, const char* path, const std::string& value) {
    if (auto* t = ChildComponent<eng::ui::Text>(root, path)) t->SetText(value);
}

void ShowChild(eng::GameObject* root, const char* path, bool on) {
    if (auto* go = root != nullptr ? root->FindChild(path) : nullptr) go->SetActive(on);
}

// A buy button greyed and still while it cannot be bought.
void SetBuyable(eng::GameObject* btn, bool on) {
    if (btn == nullptr) return;
    if (auto* grey = btn->GetComponent<eng::ui::GreyEffect>()) grey->SetGrey(!on);
    if (auto* b = btn->GetComponent<AButton>()) b->SetInteractable(on);
}

// Grows the row to fit its rewards by cloning the first cell: with one cell and three rewards, two
// clones are added.
void FillGiftRow(eng::GameObject* row, const GameConfig::Game_ShopCfg* cfg) {
    if (row == nullptr || cfg == nullptr) return;
    const auto rewards = Utils::GetRewardInfo(cfg->RewardType, cfg->RewardAmount).value_or(std::vector<RewardInfo>{});
    eng::Transform* t = row->GetTransform();
    // The first child is the pattern for new cells, so a row without children cannot be filled.
    if (t->ChildCount() == 0) return;
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
        // Cells are added one at a time under the row, so the new one sits at index i when it is
        // fetched below.
        if (i >= t->ChildCount()) eng::Instantiate(*t->GetChild(0)->GetGameObject(), row);
        eng::GameObject* cell = t->GetChild(i)->GetGameObject();
        cell->SetActive(true);
        if (auto* item = cell->GetComponent<RewardItem>()) item->Init(rewards[static_cast<std::size_t>(i)]);
    }
}

// Null when the table is not loaded or has no such id. Callers pass ids read from cell names,
// where a name that is no number turns into 0, so they have to check the result.
const GameConfig::Game_EasterExchangCfg* ExchangeRow(int id) {
    const auto& table = GameConfig::ConfigData::game_easterexchang;
    return table ? table->GetById(id, false) : nullptr;
}

}  // namespace

// ---- login ----

void UIEasterLoginPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    mask = root->FindChild("Panel/MaskBtn");
    restTime = ChildComponent<eng::ui::Text>(root, "Panel/RestTime");
    fly = ChildComponent<UIFly>(root, "Panel/UIFlyEgg");
    eggs = ChildComponent<CurrencyBar>(root, "Panel/CurrencyEaster");
    // Closing claims too: neither button can leave the page without the day's award.
    for (const char* path : {"Panel/ClaimBtn", "Panel/CloseBtn"}) {
        eng::GameObject* btn = root->FindChild(path);
        if (auto* b = btn ? btn->GetComponent<AButton>() : nullptr) {
            // The button's position is where the flight starts. The weak handle makes a tap do
            // nothing once the button is gone.
            eng::Weak<eng::GameObject> from = btn;
            b->SetClickCallback([this, from] {
                if (auto* go = from.Get()) OnClaim(go->GetTransform());
            });
        }
    }
    if (auto* b = ChildComponent<AButton>(root, "Panel/MaskBtn")) b->SetClickCallback([this] { OnMaskClick(); });
}

void UIEasterLoginPage::InitView() {
    UIBase::InitView();
    if (auto* t = restTime.Get()) t->SetText(eng::CsFormat(Text(7110), Act().GetActTimeDesc()));
    if (auto* f = fly.Get()) f->GetGameObject()->SetActive(false);
    SetActive(mask, false);
    if (auto* e = eggs.Get()) e->UpdateNum(false);
    // Left true from an earlier showing, this would make OnClaim and Finish return at once and the
    // page could not be left.
    _isCallbackInvoked = false;
}

void UIEasterLoginPage::OnClaim(eng::Transform* from) {
    // The flag stops a claim after the page has finished, the pending action stops one while the
    // eggs are still flying.
    if (_isCallbackInvoked || maskClickAction) return;
    // The award is granted before the flight starts. The animation is only show, and skipping it
    // loses nothing.
    Act().GetLoginAward();
    auto* f = fly.Get();
    auto* bar = eggs.Get();
    // Without the parts for a flight the page goes straight on, so a reduced template still lets
    // the player out.
    if (f == nullptr || bar == nullptr || from == nullptr) {
        Finish();
        return;
    }
    f->GetGameObject()->SetActive(true);
    // At least one egg flies, even when the award count is 0.
    f->SetMaxCount(std::max(1, Act().GetLoginAwardCnt()));
    // Steps of the flight may arrive after the bar is gone, so they go through a weak handle.
    eng::Weak<CurrencyBar> target = bar;
    f->onOneStepComplete = [target] {
        if (auto* b = target.Get()) b->UpdateNum(true);
    };
    maskClickCount = 0;
    // The way out for an impatient player, run by OnMaskClick. It doubles as the sign that a
    // flight is under way.
    maskClickAction = [this] {
        if (auto* running = fly.Get(); running != nullptr && running->IsPlaying()) running->StopPlay();
        Finish();
    };
    SetActive(mask, true);
    // The normal end of the flight. It drops the skip action before finishing, so a late tap on
    // the mask finds nothing to run.
    f->Play(from->Position(), bar->GetTransform()->Position(), [this] {
        SetActive(mask, false);
        maskClickAction = nullptr;
        Finish();
    });
}

// The first tap may be a stray one; the second skips the flight.
void UIEasterLoginPage::OnMaskClick() {
    if (++maskClickCount < 2 || !maskClickAction) return;
    // Moved to a local before it runs: should stopping the flight call its completion handler,
    // that handler clears maskClickAction and would otherwise destroy the function in the middle
    // of its own call. The member is then set to null explicitly, because a moved-from
    // std::function has no guaranteed state.
    auto action = std::move(maskClickAction);
    maskClickAction = nullptr;
    SetActive(mask, false);
    action();
}

void UIEasterLoginPage::Finish() {
    // The flight's end, a skip and the fallback in OnClaim all lead here. The flag is set before
    // anything else happens, so the challenge page opens once even if two of them arrive.
    if (_isCallbackInvoked) return;
    _isCallbackInvoked = true;
    Act().OpenEasterActChallengePage({}, nullptr);
    Close();
}

void UIEasterLoginPage::Close() {
    UIBase::Close();
    GameTrackEvent::TrackEvent("Event_EasterLogin_close");
}

// ---- gifts ----

void UIEasterGiftPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    dailyBtn = root->FindChild("Panel/DailyBtn");
    limitBtn = root->FindChild("Panel/LimitBtn");
    todayRest = root->FindChild("Panel/TodayRest");
    effect = root->FindChild("Panel/Effect");
    limitRest = ChildComponent<eng::ui::Text>(root, "Panel/LimitRest");
    const auto* daily = Act().DailyGiftShopCfg();
    const auto* limit = Act().LimitGiftShopCfg();
    // A gift without a shop row keeps its template texts, and its buy handler returns without
    // doing anything. The daily price is written here once; the limited gift's price is rewritten
    // in UpdateView, where it can give way to another text.
    if (daily != nullptr) {
        SetText(root, "Panel/Discount1/Desc", daily->Discount);
        FillGiftRow(root->FindChild("Panel/GiftLayout1"), daily);
        SetText(root, "Panel/DailyBtn/Price", ShopController::instance().GetFromPrice(daily->id));
    }
    if (limit != nullptr) {
        SetText(root, "Panel/Discount2/Desc", limit->Discount);
        FillGiftRow(root->FindChild("Panel/GiftLayout2"), limit);
        SetText(root, "Panel/LimitBtn/Price", ShopController::instance().GetFromPrice(limit->id));
    }
    if (auto* b = ChildComponent<AButton>(root, "Panel/DailyBtn")) b->SetClickCallback([this] { OnDailyBuy(); });
    if (auto* b = ChildComponent<AButton>(root, "Panel/LimitBtn")) b->SetClickCallback([this] { OnLimitBuy(); });
    if (auto* b = ChildComponent<AButton>(root, "Panel/CloseBtn")) b->SetClickCallback([this] { Close(); });
}

void UIEasterGiftPage::InitView() {
    UIBase::InitView();
    // OnDisable removes this registration. Updates reach the page again after its next InitView,
    // not by enabling it alone.
    PubSubManager::instance().Register(Ev::EventID_Easter_UdpateGiftPage, *this,
                                       PlainHandler(this, &UIEasterGiftPage::UpdateView));
    UpdateView();
    OnDepthChanged();
}

void UIEasterGiftPage::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    // Stops a date request still waiting out its delay.
    serverTime.Stop();
    UIBase::OnDisable();
}

void UIEasterGiftPage::UpdateView() {
    eng::GameObject* root = GetGameObject();
    const auto* limit = Act().LimitGiftShopCfg();
    // A missing row counts as not buyable. The price line below relies on that: it reads limit->id
    // only when `a` is true.
    const bool a = limit != nullptr && ShopController::instance().CheckCanBuy(*limit);
    SetBuyable(limitBtn.Get(), a);
    if (auto* t = limitRest.Get()) t->SetText(eng::CsFormat(Text(7107), a ? 1 : 0));
    SetText(root, "Panel/LimitBtn/Price", a ? ShopController::instance().GetFromPrice(limit->id) : Text(7118));
    SetActive(effect, a);
    const bool b = Act().IsCanBuyDaily();
    SetBuyable(dailyBtn.Get(), b);
    // An earlier pass may have hidden the label on the last day, so it is shown again before the
    // cases are told apart.
    SetActive(todayRest, true);
    auto* label = todayRest.Get();
    auto* countdown = label ? label->GetComponent<eng::ui::CountdownLabel>() : nullptr;
    auto* text = label ? label->GetComponent<eng::ui::Text>() : nullptr;
    // A countdown still running from the last pass would write over the text set below.
    if (countdown != nullptr) countdown->Stop();
    if (b) {
        if (text != nullptr) text->SetText(eng::CsFormat(Text(7104), 1));
        return;
    }
    const std::int64_t reset = Act().GetDailyGiftResetTime();
    // The controller gives -1 when the next midnight is no longer inside the event, for instance
    // at noon on 30 April with the end at midnight. No new gift is coming, so the label goes away.
    if (reset <= 0) {
        SetActive(todayRest, false);
        return;
    }
    if (countdown != nullptr) {
        const std::string before = Text(7103);
        // The formatter runs long after this method has returned, so it owns a copy of the prefix.
        countdown->SetFormatter(
            [before](std::int64_t left) { return before + eng::ui::CountdownLabel::DefaultFormat(left); });
        // At zero the page does not free the gift itself. It asks for the server's date, and the
        // redraw comes with the update event. A routine left from an earlier countdown is stopped
        // first, so two never overlap.
        countdown->StartWithEndTime(reset, [this] {
            serverTime.Stop();
            serverTime = eng::StartRoutine(*this, UpdateData());
        }, true);
    }
}

// A fresh server date lets the day change be noticed, and the new day frees the gift.
eng::Routine UIEasterGiftPage::UpdateData() {
    if (GameManager* manager = GameManager::Instance()) manager->RequestNewServerTime();
    // The first request goes out right at the turn of the day and may still be answered with the
    // old date; the second, 1.5 seconds later, falls clearly into the new one.
    co_await eng::Delay(1.5f);
    if (GameManager* manager = GameManager::Instance()) manager->RequestNewServerTime();
}

void UIEasterGiftPage::OnDailyBuy() {
    const auto* daily = Act().DailyGiftShopCfg();
    if (daily == nullptr) return;
    // The controller is updated before the redraw, because UpdateView reads IsCanBuyDaily to grey
    // the button.
    ShopController::instance().Buy(*daily, [this](const GameConfig::Game_ShopCfg&) {
        Act().UpdateCanBuyDailyGift();
        UpdateView();
    }, kScene);
}

void UIEasterGiftPage::OnLimitBuy() {
    const auto* limit = Act().LimitGiftShopCfg();
    if (limit == nullptr) return;
    // The levels are unlocked before the event goes out, so a listener that redraws finds them
    // open. The completion registered at install makes the same unlock call, and the repeat adds
    // nothing.
    ShopController::instance().Buy(*limit, [this](const GameConfig::Game_ShopCfg&) {
        Act().UpdateGiftLockLevel();
        PubSubManager::instance().Publish(Ev::EventID_Easter_UpdateChanllenge);
        UpdateView();
    }, kScene);
}

// ---- exchange ----

void UIEasterExchangePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    group1 = root->FindChild("Panel/GiftLayout1");
    group2 = root->FindChild("Panel/GiftLayout2");
    countDown = ChildComponent<eng::ui::CountdownLabel>(root, "Panel/Time");
    eggs = ChildComponent<CurrencyBar>(root, "Panel/CurrencyEaster");
    // Fills the price and first reward of a cell; empty reward lists show item 0 with count 0. The
    // click keeps the row's id, not the row, and OnExchange looks it up again.
    const auto bindCell = [this](eng::GameObject* cell, const GameConfig::Game_EasterExchangCfg& row) {
        SetText(cell, "PayBtn/Cnt", std::to_string(row.NeedCnt));
        const int item = row.RewardType.empty() ? 0 : row.RewardType[0];
        const int count = row.RewardAmount.empty() ? 0 : row.RewardAmount[0];
        SetText(cell, "Cnt", ItemController::instance().GetItemCountDesc(item, count));
        const int id = row.id;
        if (auto* b = ChildComponent<AButton>(cell, "PayBtn")) b->SetClickCallback([this, id] { OnExchange(id); });
    };
    if (auto* g = group1.Get()) {
        eng::Transform* t = g->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            eng::GameObject* cell = t->GetChild(i)->GetGameObject();
            // In this group the template's cell names are the row ids: a cell named "2" shows row
            // 2. Names without a row are left as they are.
            const auto* row = ExchangeRow(std::atoi(cell->Name().c_str()));
            if (row != nullptr) bindCell(cell, *row);
        }
    }
    const auto& table = GameConfig::ConfigData::game_easterexchang;
    const int rows = table ? static_cast<int>(table->GetAll().size()) : 0;
    if (auto* g = group2.Get(); g != nullptr && g->GetTransform()->ChildCount() > 0) {
        eng::Transform* t = g->GetTransform();
        // The second group starts at id 3 and takes the row count as the highest id. With 7 rows
        // the index runs from 0 to 4 and covers ids 3 to 7; an id missing in between hides its
        // cell.
        for (int index = 0; index + 3 <= rows; ++index) {
            if (index >= t->ChildCount()) eng::Instantiate(*t->GetChild(0)->GetGameObject(), g);
            eng::GameObject* cell = t->GetChild(index)->GetGameObject();
            // A clone has its pattern's name. UpdateExchangeInfo finds the row through the name,
            // so it must carry the id.
            cell->SetName(std::to_string(index + 3));
            const auto* row = ExchangeRow(index + 3);
            if (row == nullptr) {
                cell->SetActive(false);
                continue;
            }
            bindCell(cell, *row);
            // The icon may finish loading after the page is gone; the weak handle then drops it.
            eng::Weak<eng::ui::Image> icon = ChildComponent<eng::ui::Image>(cell, "Icon");
            if (!row->RewardType.empty()) {
                ItemController::instance().LoadItemIcon(row->RewardType[0], [icon](std::shared_ptr<eng::assets::Sprite> s) {
                    if (auto* img = icon.Get(); img != nullptr && s) img->SetSpriteName("Items/" + s->Name());
                }, false);
            }
        }
    }
    if (auto* b = ChildComponent<AButton>(root, "Panel/TipBtn")) b->SetClickCallback([] { Act().OpenEasterActRulePage({}, nullptr); });
    if (auto* b = ChildComponent<AButton>(root, "Panel/CloseBtn")) b->SetClickCallback([this] { Close(); });
}

void UIEasterExchangePage::OnEnable() {
    UIBase::OnEnable();
    PubSubManager::instance().Register(Ev::EventID_Easter_UpdateExchange, *this,
                                       PlainHandler(this, &UIEasterExchangePage::UpdateExchangeInfo));
}

void UIEasterExchangePage::OnDisable() {
    PubSubManager::instance().unRegister(GetInstanceId());
    if (auto* c = countDown.Get()) c->Stop();
    UIBase::OnDisable();
}

void UIEasterExchangePage::InitView() {
    UIBase::InitView();
    // The page closes itself when the event ends, so no exchange can be started from it after
    // that.
    if (auto* c = countDown.Get()) c->StartWithEndTime(Act().EndActTimeStamp(), [this] { Close(); }, true);
    UpdateExchangeInfo();
    OnDepthChanged();
}

void UIEasterExchangePage::UpdateExchangeInfo() {
    if (auto* e = eggs.Get()) e->UpdateNum(false);
    if (auto* g = group1.Get()) {
        eng::Transform* t = g->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            eng::GameObject* cell = t->GetChild(i)->GetGameObject();
            const auto* row = ExchangeRow(std::atoi(cell->Name().c_str()));
            if (row == nullptr || row->RewardType.empty()) continue;
            // Items of the first group are sold once: holding one already replaces the pay button
            // with the note. Their limit is the player's inventory, not the exchange counter.
            const bool owned = ItemController::instance().GetItemCount(row->RewardType[0]) > 0;
            ShowChild(cell, "PayBtn", !owned);
            ShowChild(cell, "Effect", !owned);
            ShowChild(cell, "NotTip", owned);
            if (owned) SetText(cell, "NotTip", Text(7124));
        }
    }
    if (auto* g = group2.Get()) {
        eng::Transform* t = g->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            eng::GameObject* cell = t->GetChild(i)->GetGameObject();
            const auto* row = ExchangeRow(std::atoi(cell->Name().c_str()));
            if (row == nullptr) continue;
            // With a stock of 5 and 2 exchanged the cell reads 3/5 and can be bought. At 5
            // exchanged it reads 0/5 with a red zero, and the note takes the button's place. The
            // counter is kept under the id as text.
            const int left = row->Stock - Act().GetHadExchangeCnt(std::to_string(row->id));
            SetText(cell, "RestNum", left <= 0 ? eng::CsFormat("<color=#FF0000>{0}</color>/{1}", left, row->Stock)
                                               : eng::CsFormat("{0}/{1}", left, row->Stock));
            ShowChild(cell, "PayBtn", left > 0);
            ShowChild(cell, "NotTip", left <= 0);
            if (left <= 0) SetText(cell, "NotTip", Text(7124));
        }
    }
}

void UIEasterExchangePage::OnExchange(int rowId) {
    const auto* row = ExchangeRow(rowId);
    if (row == nullptr) return;
    // Checked before the confirmation, so a player with too few eggs gets the hint and is not
    // asked to confirm something that cannot happen.
    if (ItemController::instance().GetItemCount(kEgg) < row->NeedCnt) {
        OpenPageByName(UIConfig::UITipsPage, std::any(Text(7096)));
        return;
    }
    // While confirmation is on, the spending is left to the tip page; falling through as well
    // would charge the player twice.
    if (Act().IsPopExchangeTip()) {
        Act().OpenEasterActExchangeTip(std::any(UIEasterExchangeTipVo{row}), nullptr);
        return;
    }
    Act().ExchangeShop(*row, nullptr);
}

// ---- exchange tip ----

void UIEasterExchangeTip::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    tick = root->FindChild("Panel/tick");
    SetActive(tick, false);
    if (auto* b = ChildComponent<AButton>(root, "Panel/SureBtn")) b->SetClickCallback([this] { OnSure(); });
    if (auto* b = ChildComponent<AButton>(root, "Panel/CloseBtn")) b->SetClickCallback([this] { CloseAction(); });
    if (auto* b = ChildComponent<AButton>(root, "Panel/ConfirmBg")) b->SetClickCallback([this] { OnToggle(); });
}

void UIEasterExchangeTip::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    // The page then holds an empty row, and OnSure does nothing.
    const auto* held = std::any_cast<UIEasterExchangeTipVo>(&Data());
    vo = held ? *held : UIEasterExchangeTipVo{};
    const auto* row = vo.exchangeCfg;
    if (row != nullptr && !row->RewardType.empty() && !row->RewardAmount.empty()) {
        if (auto* item = ChildComponent<RewardItem>(GetGameObject(), "Panel/RewardItem2")) {
            item->Init(RewardInfo{row->RewardType[0], row->RewardAmount[0], 0});
        }
    }
    OnDepthChanged();
}

// The tick's own active flag is the setting; there is no separate member to keep in step with it.
bool UIEasterExchangeTip::Ticked() const {
    auto* t = tick.Get();
    return t != nullptr && t->ActiveSelf();
}

void UIEasterExchangeTip::OnSure() {
    if (vo.exchangeCfg == nullptr) return;
    // The page closes from the exchange's callback, which does not run when the eggs fall short,
    // so a failed exchange leaves the tip open.
    Act().ExchangeShop(*vo.exchangeCfg, [this] { CloseAction(); });
}

void UIEasterExchangeTip::OnToggle() { SetActive(tick, !Ticked()); }

void UIEasterExchangeTip::CloseAction() {
    // A tick means "do not ask again": ticked passes false, and OnExchange then skips this page.
    // The choice is stored on closing without an exchange too.
    Act().UpdateExchangeTip(!Ticked());
    Close();
}

// ---- end tip ----

void UIEasterEndTip::InitEvent() {
    UIBase::InitEvent();
    if (auto* b = ChildComponent<AButton>(GetGameObject(), "Panel/CloseBtn")) {
        b->SetClickCallback([this] {
            // The copy keeps the payload alive through Close. Its callback runs after the page has
            // closed, and from then on nothing of the page itself is used.
            auto held = vo;
            Close();
            if (held && held->OnClosed) held->OnClosed();
        });
    }
}

void UIEasterEndTip::InitView() {
    UIBase::InitView();
    // Without a payload of this exact pointer type the page still opens, and its close button just
    // closes it.
    const auto* held = std::any_cast<std::shared_ptr<UIVo>>(&Data());
    vo = held ? *held : nullptr;
    OnDepthChanged();
}

void RegisterEasterOfferPageComponents() {
    using eng::ComponentRegistry;
    // The strings are the names by which templates and the page manager find these classes, so
    // renaming a class must not change them by accident.
    ComponentRegistry::Register<UIEasterLoginPage>("UIEasterLoginPage");
    ComponentRegistry::Register<UIEasterGiftPage>("UIEasterGiftPage");
    ComponentRegistry::Register<UIEasterExchangePage>("UIEasterExchangePage");
    ComponentRegistry::Register<UIEasterExchangeTip>("UIEasterExchangeTip");
    ComponentRegistry::Register<UIEasterEndTip>("UIEasterEndTip");
    // the rules page is the animated tips page with its template's content
    ComponentRegistry::Register<UIAnimPage_1>("UIEasterRulePage");
}

}  // namespace Orvane
