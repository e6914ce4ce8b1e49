/*
 * Offers stars through two choices, an advertisement and a card, each with its own end-of-rest
 * timestamp in the saved record, where 0 means ready. Both choices run through the same code, told
 * apart by a pointer to the record's field. Bind sets that pointer, RefreshButtons clears finished
 * stamps and draws the state, and FixedUpdate keeps the countdown running. The two click handlers
 * check their stamp and end in Pay, which writes a new stamp, gives the stars and closes the page.
 */
#include "shop/piggy/ui_get_coin_page.h"

#include <string>
#include <vector>

#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/nimbet_sdk.h"
#include "framework/core/reward_info.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_util.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_controller.h"
#include "shop/piggy/free_stars_cooldown.h"
#include "shop/rewards/page_children.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::TimerUtil;
using reward_pages::Child;
using reward_pages::ChildComponent;

constexpr int kChestId = 1;

void SetActive(const eng::Weak<eng::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}

}  // namespace

void UIGetCoinPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* root = GetGameObject();
    closeBtn = ChildComponent<AButton>(root, "Panel/CloseBtn");
    levelBtn = ChildComponent<AButton>(root, "Panel/btn_continue");
    // Both choices must be bound before RefreshButtons below, which reads the record through their
    // stamp pointers.
    Bind(card, "Panel/btn_costCard", &GetCoinCdData::CardTimeStamp);
    Bind(ad, "Panel/btn_adGet", &GetCoinCdData::AdTimeStamp);
    if (auto* b = closeBtn.Get()) b->SetClickCallback([this] { Close(); });
    if (auto* b = levelBtn.Get()) b->SetClickCallback([this] { OnLevelBtnClick(); });
    if (auto* b = ad.button.Get()) b->SetClickCallback([this] { OnAdBtnClick(); });
    if (auto* b = card.button.Get()) b->SetClickCallback([this] { OnCardBtnClick(); });
    record = DataSaveManager::instance().GetData<GetCoinCdData>();
    RefreshButtons();
}

// The object shown while resting and the countdown text are the same child, "cd", held once as an
// object and once as its text component.
void UIGetCoinPage::Bind(Choice& choice, const char* path, std::int64_t GetCoinCdData::*stamp) {
    eng::GameObject* button = Child(GetGameObject(), path);
    choice.stamp = stamp;
    if (button != nullptr) choice.button = button->GetComponent<AButton>();
    choice.enable = Child(button, "Enable");
    choice.cd = Child(button, "cd");
    choice.cdLabel = ChildComponent<eng::ui::Text>(button, "cd");
    choice.grey = button != nullptr ? button->GetComponent<eng::ui::GreyEffect>() : nullptr;
}

// A rest may have ended while the page was closed, so the stamps are checked again at each
// showing.
void UIGetCoinPage::InitView() {
    UIBase::InitView();
    RefreshButtons();
}

void UIGetCoinPage::RefreshButtons() {
    if (record == nullptr) return;
    const std::int64_t now = EventCalendar::Now();
    for (Choice* choice : {&ad, &card}) {
        // Settle changes the stamp in place and returns true when it cleared it, so the record is
        // saved only when something changed.
        if (free_stars::Settle(record->*(choice->stamp), now)) record->SaveData();
        Show(*choice);
    }
}

// Expects a settled stamp: any value but 0 shows as resting, even one already in the past. The
// label is left alone when ready because its object is hidden.
void UIGetCoinPage::Show(const Choice& choice) {
    const bool ready = record->*(choice.stamp) == 0;
    SetActive(choice.enable, ready);
    SetActive(choice.cd, !ready);
    if (auto* b = choice.button.Get()) b->SetInteractable(ready);
    if (auto* grey = choice.grey.Get()) grey->SetGrey(!ready);
    if (auto* label = choice.cdLabel.Get(); label && !ready)
        label->SetText(TimerUtil::GetCountDownTime_Colon_Two(
            free_stars::Remaining(record->*(choice.stamp), EventCalendar::Now())));
}

bool UIGetCoinPage::IsUsable(const Choice& choice) {
    const auto* b = choice.button.Get();
    return b != nullptr && b->IsInteractable();
}

// Gives an empty string while the countdown is hidden, so text left from an earlier rest is not
// reported.
std::string UIGetCoinPage::CountdownOf(const Choice& choice) {
    const auto* cd = choice.cd.Get();
    const auto* label = choice.cdLabel.Get();
    return cd && label && cd->ActiveSelf() ? label->GetText() : std::string();
}

// Rewrites the labels from the clock instead of counting down, so a skipped step causes no drift:
// a stamp 61 s ahead reads 01:01, and 00:31 half a minute later.
void UIGetCoinPage::FixedUpdate() {
    if (record == nullptr) return;
    const std::int64_t now = EventCalendar::Now();
    bool ended = false;
    for (Choice* choice : {&ad, &card}) {
        const std::int64_t stamp = record->*(choice->stamp);
        if (stamp <= 0) continue;
        const std::int64_t left = stamp - now;
        if (auto* label = choice->cdLabel.Get()) label->SetText(TimerUtil::GetCountDownTime_Colon_Two(left));
        if (left <= 0) ended = true;
    }
    // Done once after the loop, so two rests ending in the same step need a single refresh.
    if (ended) RefreshButtons();
}

void UIGetCoinPage::Pay(std::int64_t GetCoinCdData::*stamp, bool spendCard) {
    const std::vector<RewardInfo> stars{RewardInfo{kStarItem, kStars, 0}};
    {
        SaveCommit commit("FreeStars");
        // Comes before the stamp and the stars, so a card that cannot be used starts no rest and
        // pays nothing.
        if (spendCard && !ItemController::instance().UseItem(kUniversalCard, 1, "AddCoins")) return;
        record->*stamp = EventCalendar::Now() + free_stars::kCooldownSeconds;
        record->SaveData();
        RewardHelper::OnRewardSaveData(stars, "");
        commit.End();
    }
    // The reward is displayed only after the commit has ended, so the stars on screen are already
    // recorded.
    RewardHelper::OnRewardShowView(stars, nullptr, nullptr, kChestId, "");
    RefreshButtons();
    Close();
}

void UIGetCoinPage::OnAdBtnClick() {
    // Looks at the record and not the button, so a direct call during a rest does nothing either.
    if (record == nullptr || record->AdTimeStamp != 0) return;
    eng::Weak<UIGetCoinPage> self(this);
    // a failed or early-closed advertisement pays nothing, nor one that ends after the page closed
    NimbetSDK::instance().ShowReward(kAdPlacement, [self, showing = Showing()] {
        if (self && showing.Holds()) self->Pay(&GetCoinCdData::AdTimeStamp, false);
    });
}

void UIGetCoinPage::OnCardBtnClick() {
    if (record == nullptr || record->CardTimeStamp != 0) return;
    // Without a card the shop is opened and this page stays up, so the player can come back and
    // use one.
    if (ItemController::instance().GetItemCount(kUniversalCard) < 1) {
        UIManager::instance().ShowView(UIConfig::GetId("UIShopPage"));
        return;
    }
    Pay(&GetCoinCdData::CardTimeStamp, true);
}

void UIGetCoinPage::OnLevelBtnClick() {
    // The page closes only if the level really started; otherwise it stays open.
    if (LevelController::instance().LevelStart(false)) Close();
}

}  // namespace Orvane
