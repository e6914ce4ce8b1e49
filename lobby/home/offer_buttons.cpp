/*
 * Fills the lobby's offer buttons and answers taps on them. The UpdateUI methods read feature
 * state through the ports and start countdowns whose end calls Refresh, so a button looks at its
 * feature again when its time runs out. A tap either opens a page by name or is passed to the
 * feature's port, which picks the page itself. The piggy button also listens on the event bus
 * between OnEnable and OnDisable, because its fill changes without any countdown ending.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "data/sdk/game_track_event.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/open_page.h"
#include "lobby/home/event_buttons.h"
#include "lobby/home/lobby_page_vo.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
constexpr int kPiggyItem = 10;

template <typename Port>
Port& P() {
    return LobbyPorts::Get<Port>();
}

}  // namespace

// When the label is gone nothing starts, and onEnd is dropped without being called.
void StartCountdown(const CountdownRef& label, std::int64_t endTime, std::function<void()> onEnd, bool serverClock) {
    if (auto* c = label.Get()) c->StartWithEndTime(endTime, std::move(onEnd), serverClock);
}

// Exactly one variant stays active for 1 to size; 0 or a number past the end hides them all. With
// three variants, 2 leaves index 1 active. A destroyed entry is skipped but keeps its number.
void ShowOnly(const std::vector<eng::Weak<eng::Transform>>& variants, int oneBased) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (auto* t = variants[i].Get()) t->GetGameObject()->SetActive(oneBased == static_cast<int>(i) + 1);
    }
}

void ShowOnlyChildren(eng::Transform* parent, int oneBased) {
    if (parent == nullptr) return;
    for (int i = 0; i < parent->ChildCount(); ++i) parent->GetChild(i)->GetGameObject()->SetActive(oneBased == i + 1);
}

void HomePigBtn::UpdateUI() {
    auto& d = P<DepositQueries>();
    GetGameObject()->SetActive(true);
    if (auto* img = progressImg.Get()) {
        const int full = d.FullVal();
        // The sum is capped at full, so 30 + 50 of 60 gives 60 / 60 = 1.0. A full value of 0 gives
        // an empty bar instead of a division by zero.
        const float fill =
            full > 0 ? static_cast<float>(std::min(d.Process() + d.CacheProcess(), full)) / static_cast<float>(full)
                     : 0.0f;
        img->SetFillAmount(fill);
    }
    StartCountdown(countDownText, d.EndResetTime(), [this] { Refresh(); });
}

void HomePigBtn::OnEnable() {
    HomeBtn::OnEnable();
    PubSubManager::instance().Register(Ev::EventID_Item_UpdateNum, *this, PayloadHandler([this](const std::any& p) {
        // The pointer form of any_cast yields null for a payload of another type instead of
        // throwing, so foreign payloads and other items are ignored.
        if (const int* id = std::any_cast<int>(&p); id && *id == kPiggyItem) Refresh();
    }, this, 1));
}

void HomePigBtn::OnDisable() {
    // Must pair with the Register in OnEnable: the handler captures this.
    PubSubManager::instance().unRegister(GetInstanceId());
    HomeBtn::OnDisable();
}

void HomePigBtn::OnBtnClick() {
    auto vo = std::make_shared<UIDepositPageVo>();
    // A tap passes 0 here, while the pop-up steps that open the same page pass 1.
    vo->openTrackEvent = 0;
    OpenPageByName("UIDepositPage", std::move(vo));
}

void HomeWinningStreakChargeBtn::UpdateUI() {
    const std::int64_t end = P<WinningStreakQueries>().ChargeGiftEndTimeStamp();
    // An end time of 0 or less starts no countdown and leaves the label as it was.
    if (end > 0) StartCountdown(countDownText, end, [this] { Refresh(); });
}

void HomeWinningStreakChargeBtn::OnBtnClick() { P<WinningStreakQueries>().OpenChargeGiftPage(); }

void HomeGiftPackStarterBtn::UpdateUI() {
    auto& shop = P<ShopQueries>();
    StartCountdown(countDownText, shop.GetStarterGiftPackEndTimeStamp(), [this] {
        // the offer goes on for three more days
        P<ShopQueries>().ResetStarterGiftPackEndTimeStamp();
        // Runs after the reset, so whatever the refresh reads already sees the new end time.
        Refresh();
    });
}

void HomeGiftPackStarterBtn::OnBtnClick() { OpenPageByName("UIGiftPackStarterPage"); }

void HomeGiftPackUpgradeBtn::UpdateUI() {
    if (auto* t = text.Get()) t->SetText(LanguageManager::GetLanguageTxt(301));
}

void HomeGiftPackUpgradeBtn::OnBtnClick() { OpenPageByName("UIGiftPackUpgradePage"); }

void HomeNoAdsBtn::OnLanguageChanged() {
    if (auto* t = text.Get()) t->SetText(LanguageManager::GetLanguageTxt(2011));
}

void HomeNoAdsBtn::OnBtnClick() { OpenPageByName("UINoAdPackPage"); }

void HomeUnlimitSuppleBtn::UpdateUI() {
    const std::int64_t end = P<UnlimitSupplyQueries>().ActEndTimeStamp();
    if (end > 0) StartCountdown(countDownText, end, [this] { Refresh(); });
}

void HomeUnlimitSuppleBtn::OnBtnClick() { P<UnlimitSupplyQueries>().OpenUnlimitSupplyPage(); }

void HomeRechargeRebateBtn::OnBtnClick() { P<RechargeRebateQueries>().OpenRechargeRebatePage(); }

void HomePassPackBtn::UpdateUI() {
    auto& pass = P<PassQueries>();
    ShowOnlyChildren(themeObj.Get(), pass.PassTheme());
    // Any state but Activated hides the button and starts no countdown. The theme child is chosen
    // before this check, so it is set either way.
    if (pass.GetCurrentPassState() != PassState::Activated) {
        GetGameObject()->SetActive(false);
        return;
    }
    if (auto* c = countDownText.Get())
        c->StartWithRemaining(static_cast<double>(pass.GetRemainingPassTime()), [this] { Refresh(); });
}

void HomePassPackBtn::OnBtnClick() {
    auto& pass = P<PassQueries>();
    // The tap is ignored, and not tracked, only when both passes are bought; with just one of them
    // the shop page still opens.
    if (pass.IsByPassAndActivatePass() && pass.IsByPassHeightAndActivatePass()) return;
    GameTrackEvent::TrackEvent("Event_click_Passporticon", {{"theme_id", pass.PassTheme()}});
    pass.OpenPassShopPage(1);
}

}  // namespace Orvane
