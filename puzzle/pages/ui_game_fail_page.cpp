/*
 * Runs the two fail pages and decides, on the way out, whether the player meets the no-ads offer,
 * an interstitial or neither. Both exit buttons hand their closing work to CheckInterAD, which
 * holds it back until the offer step and the interstitial step are through. The two exit counters
 * are shared by both pages and outlive the page objects. InitEvent looks up the children that
 * InitView then fills, and a child that is not found is skipped.
 */
#include "puzzle/pages/ui_game_fail_page.h"

#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "data/config/tesk_config.h"
#include "data/config/weekly_task_ports.h"
#include "data/sdk/nimbet_sdk.h"
#include "engine/core/lazy.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/a_button.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/pages/child_lookup.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/shop_page_ports.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;
using Quenra::Utils::QuenraLogger;

struct Counters {
    int inter = 0;
    int noAds = 0;
};
// The accessors below return references into this one object, so a write such as Show_InterCount()
// = 0 changes the count for both pages.
eng::Lazy<Counters>& C() {
    static eng::Lazy<Counters> counters;
    return counters;
}

void Bind(eng::GameObject* root, const char* path, std::function<void()> action) {
    if (auto* button = FindChildComponent<AButton>(root, path)) button->SetClickCallback(std::move(action));
}

// A remote pair shorter than two numbers never qualifies.
bool Reached(const std::vector<int>& pair, int level) { return pair.size() >= 2 && level >= pair[0]; }

// Step 4: the interstitial count, unless no-ads was bought meanwhile.
void InterStep(int level, const std::function<void()>& closeCB) {
    // inter[0] is the first level that counts, inter[1] how many exits pass before an ad. With {5,
    // 2}, from level 5 on, two exits raise the count to 1 and 2; the third finds 2, sets it to 0
    // and shows the ad.
    const auto& inter = TeskConfig::data().INTER_INFO_LOSE;
    // Reached also proves that the pair holds two numbers, which makes inter[1] below a valid
    // index.
    if (!PuzzlePorts::Get<PurchaseQueries>().IsNotAD() && Reached(inter, level)) {
        if (UIGameFail::Show_InterCount() < inter[1]) {
            ++UIGameFail::Show_InterCount();
        } else {
            UIGameFail::Show_InterCount() = 0;
            NimbetSDK::instance().ShowInterstitial();
            DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::Inver, 1);
            QuenraLogger::LogWarning("Level", "播放插屏。。。");
        }
    }
    // Runs on every branch, right after ShowInterstitial returns and without a callback from it.
    if (closeCB) closeCB();
}

}  // namespace

int& UIGameFail::Show_InterCount() { return C().Get().inter; }
int& UIGameFail::Show_NoAdsCount() { return C().Get().noAds; }

// Tries the offer before the interstitial. The two have separate counts, so closing the offer can
// still be followed by an interstitial in the same exit.
void UIGameFail::CheckInterAD(std::function<void()> closeCB) {
    QuenraLogger::Log("准备展示失败插屏");
    const int n = LevelController::instance().GetLevelIdFromLevelType();
    const auto& inter = TeskConfig::data().INTER_INFO_LOSE;
    // Owners of no-ads see neither offer nor ad, but the count runs as in InterStep, so the weekly
    // task gets its credit at the same pace.
    if (PuzzlePorts::Get<PurchaseQueries>().IsNotAD()) {
        if (Reached(inter, n)) {
            if (Show_InterCount() < inter[1]) {
                ++Show_InterCount();
            } else {
                Show_InterCount() = 0;
                DataPorts::Get<WeeklyTaskReports>().AddTask(WeeklyTaskType::Inver, 1);
            }
        }
        if (closeCB) closeCB();
        return;
    }
    const auto& noAds = TeskConfig::data().NO_ADS_INFO_LOSE;
    if (Reached(noAds, n)) {
        // With {10, 3}, three exits from level 10 on raise the count to 3 and go straight to
        // InterStep; the fourth resets it and opens the offer.
        if (Show_NoAdsCount() >= noAds[1]) {
            Show_NoAdsCount() = 0;
            // The callback now carries closeCB, so the return below is needed: falling through
            // would run InterStep a second time.
            PuzzlePorts::Get<NoAdsOffer>().Open([n, closeCB] { InterStep(n, closeCB); });
            return;
        }
        ++Show_NoAdsCount();
    }
    InterStep(n, closeCB);
}

// The pointer form of any_cast gives null for another type instead of throwing. Wrong or null
// payloads become a default one, so vo is never null afterwards and InitView may read it untested.
void UIGameFail::TakePayload() {
    const auto* payload = std::any_cast<std::shared_ptr<UIGameFailPageVo>>(&Data());
    vo = payload != nullptr && *payload ? *payload : std::make_shared<UIGameFailPageVo>();
}

void UIGameFail::OnBackBtnClick() {
    eng::Weak<UIGameFail> self(this);
    // Worked out before CheckInterAD, because the callback may run later, when the page and its
    // payload are gone.
    const LevelExitType exitType =
        vo && vo->failType != FailType::None ? LevelExitType::Fail : LevelExitType::Exit;
    CheckInterAD([self, exitType] {
        // Only closing needs the page; the exit event is published even if the page vanished while
        // the offer was open.
        if (self) self->Close();
        PubSubManager::instance().Publish(Config::EventId_Game_LevelExit, exitType);
    });
}

void UIGameFail::OnRestartBtnClick() {
    eng::Weak<UIGameFail> self(this);
    CheckInterAD([self] {
        if (self) self->Close();
        PubSubManager::instance().Publish(Config::EventId_Game_LevelRestart);
    });
}

void UIGameFailPage::InitEvent() {
    UIGameFail::InitEvent();
    eng::GameObject* go = GetGameObject();
    Bind(go, "Panel/RestartBtn", [this] { OnRestartBtnClick(); });
    Bind(go, "Panel/BackBtn", [this] { OnBackBtnClick(); });
    Bind(go, "ShareBtn", [] { NimbetSDK::instance().Share(); });
    track = FindChildComponent<eng::ui::RectTransform>(go, "Panel/Progress/Bg");
    icon = FindChildComponent<eng::ui::RectTransform>(go, "Panel/Progress/Bg/Icon");
    fill = FindChildComponent<eng::ui::RectTransform>(go, "Panel/Progress/Bg/Fill");
    numText = FindChildComponent<eng::ui::Text>(go, "Panel/Progress/Bg/Icon/Num");
    iconImage = FindChildComponent<eng::ui::Image>(go, "Panel/Progress/Bg/Icon");
}

void UIGameFailPage::InitView() {
    UIGameFail::InitView();
    TakePayload();
    const int max = LevelGlobal::MaxMatchObjNum();
    // 30 of 40 gives 0.75: on a track 400 wide the marker runs to x 300 and the label reads 75%. A
    // maximum of 0 gives 0 instead of a division by zero.
    const float r = max > 0 ? static_cast<float>(LevelGlobal::CurrentMatchObjNum()) / static_cast<float>(max) : 0.0f;
    if (icon && track) {
        icon->SetAnchoredPosition({0.0f, icon->AnchoredPosition().y});
        eng::ui::tweens::AnchorPosX(icon.Get(), r * track->SizeDelta().x, 1.0f);
    }
    // the fill runs with the marker, so the bar reads as how far the player got
    if (fill && track) {
        // A tween left from an earlier showing would keep writing the size that is reset here.
        eng::tween::Kill(fill.Get());
        fill->GetGameObject()->SetActive(r > 0.0f);
        fill->SetSizeDelta({0.0f, fill->SizeDelta().y});
        eng::ui::tweens::SizeDelta(fill.Get(), {r * track->SizeDelta().x, fill->SizeDelta().y}, 1.0f);
    }
    // Rounds instead of cutting off: 2 of 3 reads 67%, not 66%.
    if (numText) numText->SetText(std::to_string(static_cast<int>(std::lround(r * 100.0f))) + "%");
    // the marker is the player: the skin dressed now
    const std::string skin = PuzzlePorts::Get<DressedSkin>().IconPath();
    if (iconImage && !skin.empty()) iconImage->SetSpriteName("Skin/" + skin);
    PubSubManager::instance().Publish(Config::EventId_PlayAudio, std::string("GameLose"));
}

void UIGameFailPage_WinningStreak::InitEvent() {
    UIGameFail::InitEvent();
    eng::GameObject* go = GetGameObject();
    Bind(go, "Panel/RestartBtn", [this] { OnRestartBtnClick(); });
    Bind(go, "Panel/CloseBtn", [this] { OnBackBtnClick(); });
    desc = FindChildComponent<eng::ui::Text>(go, "Panel/Desc");
    streakBadge = go->FindChild("Panel/ItemWinningStreak");
}

void UIGameFailPage_WinningStreak::InitView() {
    UIGameFail::InitView();
    TakePayload();
    static std::mt19937 pick{std::random_device{}()};
    // The distribution includes both ends, so 0 and 1 match the two entries of tips; a longer list
    // needs a new upper bound here.
    if (desc) desc->SetText(LanguageManager::GetLanguageTxt(tips[std::uniform_int_distribution<int>(0, 1)(pick)]));
    if (auto* badge = streakBadge.Get()) {
        auto& badges = PuzzlePorts::Get<WinningStreakBadges>();
        if (vo->lastWinningStreakLv > 0) {
            badges.BadgePlayBreak(badge, vo->lastWinningStreakLv, SortingOrder());
        } else {
            badges.BadgeInit(badge, 0);
        }
    }
}

}  // namespace Orvane
