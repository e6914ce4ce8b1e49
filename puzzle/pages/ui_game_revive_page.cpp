/*
 * Offers a revive and turns the player's choice into one of two bus events, level revived or level
 * failed. InitEvent binds the widgets; InitView reads the payload into vo, dresses the page for
 * the level type and revive type, and counts the showing. The ad and card handlers publish the
 * revive and close the page. The close handler publishes the failure and pushes a fail page with
 * its own payload. The streak fail sign is raised in InitView and lowered in Close, so the two
 * belong together.
 */
#include "puzzle/pages/ui_game_revive_page.h"

#include <utility>

#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/child_lookup.h"
#include "puzzle/pages/event_page_ports.h"
#include "puzzle/pages/guide_queries.h"
#include "puzzle/pages/page_reward.h"
#include "puzzle/pages/prop_type.h"
#include "puzzle/pages/shop_page_ports.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;

// Accepts null, so lookups that found nothing can be passed straight in.
void SetActive(eng::GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

}  // namespace

void UIGameRevivePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    closeBtn = FindChildComponent<AButton>(go, "Panel/CloseBtn");
    adBtn = FindChildComponent<AButton>(go, "Panel/Bg/BtnGroup/AdBtn");
    adCardBtn = FindChildComponent<AButton>(go, "Panel/Bg/BtnGroup/AdCardBtn");
    panel = FindChildComponent<eng::ui::RectTransform>(go, "Panel");
    desc = FindChildComponent<eng::ui::Text>(go, "Panel/Bg/Desc");
    bg2 = go->FindChild("Panel/Bg/MidBg/Bg2");
    bg3 = go->FindChild("Panel/Bg/MidBg/Bg3");
    streakInfo = go->FindChild("Panel/Bg/StreakActInfo");
    streakVal = FindChildComponent<eng::ui::Text>(go, "Panel/Bg/StreakActInfo/Val");
    if (closeBtn) closeBtn->SetClickCallback([this] { OnCloseBtnClick(); });
    if (adBtn) adBtn->SetClickCallback([this] { OnAdBtnClick(); });
    if (adCardBtn) adCardBtn->SetClickCallback([this] { OnAdCardBtnClick(); });
    // A purchase made in the shop, which the card handler can open over this page, reorders the
    // buttons at once.
    PubSubManager::instance().Register(Config::Shop_BuyCharge, *this, PlainHandler(this, &UIGameRevivePage::SortCardButton));
    SortCardButton();
}

void UIGameRevivePage::InitView() {
    UIBase::InitView();
    const auto* payload = std::any_cast<std::shared_ptr<UIGameRevivePageVo>>(&Data());
    // A missing, mistyped or null payload becomes a default one, so vo is not null after this
    // line.
    vo = payload != nullptr && *payload ? *payload : std::make_shared<UIGameRevivePageVo>();
    const bool isBuild = LevelController::instance().CurLevelType() == LevelType::Build;
    SetActive(bg2.Get(), !isBuild);
    SetActive(bg3.Get(), isBuild);
    // The same test that chose the visible background picks the group whose images are set. On a
    // build level that is bg3, otherwise bg2.
    eng::GameObject* group = isBuild ? bg3.Get() : bg2.Get();
    if (group != nullptr) {
        // The images exclude each other, and a revive type other than these two hides both.
        SetActive(group->FindChild("Image"), vo->reviveType == ReviveType::UnlockMatchObj);
        SetActive(group->FindChild("Image2"), vo->reviveType == ReviveType::ClearNail);
    }
    if (desc) desc->SetText(LanguageManager::GetLanguageTxt(vo->reviveType == ReviveType::ClearNail ? 7033 : 7032));
    auto& flow = LevelController::instance();
    // Counted before it is read, so the number includes this showing and the guide test below can
    // compare with 1.
    flow.AddReviveCount();
    const int reviveCount = flow.GetReviveCount();
    // Comes before the guide call, so a tip left from an earlier showing is cleared without hiding
    // one that the guide turns on.
    SetAdTipActive(false);
    SortCardButton();
    if (reviveCount == 1 && PuzzlePorts::Get<GuideQueries>().IsShowGuide(kGuideAdCard)) PuzzlePorts::Get<GuideQueries>().ShowGuide(kGuideAdCard);
    GameTrackEvent::TrackEvent("Revival_Popup_show");
    // Build levels do not show the streak row or raise its fail sign, even while the activity
    // runs.
    const bool streak = !isBuild && PuzzlePorts::Get<StreakChallengeStakes>().InInActivity();
    SetActive(streakInfo.Get(), streak);
    if (streak) {
        if (streakVal) streakVal->SetText(PuzzlePorts::Get<StreakChallengeStakes>().ProgressValStr());
        PuzzlePorts::Get<StreakChallengeStakes>().UpdateFailSign(true);
    }
    // the bottom gift strip is not built yet: laid out as when it is locked
    if (panel) panel->SetAnchoredPosition({0.0f, streak ? 200.0f : 0.0f});
}

// Lowers the sign however the page closes, including when this showing did not raise it.
void UIGameRevivePage::Close() {
    UIBase::Close();
    PuzzlePorts::Get<StreakChallengeStakes>().UpdateFailSign(false);
}

void UIGameRevivePage::SetAdTipActive(bool active) {
    if (adCardBtn) SetActive(adCardBtn->GetGameObject()->FindChild("GuideTips"), active);
}

// A player who never paid sees the card first.
void UIGameRevivePage::SortCardButton() {
    // Here the button itself is the child of BtnGroup, so it is moved directly: index 0 puts it
    // first, index 1 after the ad button.
    if (adCardBtn) adCardBtn->GetTransform()->SetSiblingIndex(PuzzlePorts::Get<PurchaseQueries>().HasPurchasedAnyItem() ? 1 : 0);
}

void UIGameRevivePage::OnAdBtnClick() {
    eng::Weak<UIGameRevivePage> self(this);
    // The ad may end after the page is gone, so the callback checks the weak handle before using
    // vo.
    ShowPageReward(*this, "Ad_reborn", [self] {
        if (!self || !self->vo) return;
        auto& flow = LevelController::instance();
        // Ad revives are counted per level id and for normal levels only; the card path keeps no
        // such count.
        if (flow.IsNormalLevel()) flow.AddReviewAdCount(flow.LevelId());
        // Published before Close, while the page and its vo are still in place.
        PubSubManager::instance().Publish(Config::EventId_Game_LevelRevived, self->vo->reviveType);
        self->Close();
        // close_type tells the exits apart: 0 for the ad, 1 for the card, 2 for declining.
        GameTrackEvent::TrackEvent("Revival_Popup_close", {{"close_type", 0}});
    });
}

void UIGameRevivePage::OnAdCardBtnClick() {
    if (!vo) return;
    // A failed spend leaves the revive undecided: the shop opens on top and this page waits
    // beneath it.
    if (!ItemController::instance().UseItem(kItemUniversalCard, 1, "Reborn")) {
        UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIShopPage));
        return;
    }
    PubSubManager::instance().Publish(Config::EventId_Game_LevelRevived, vo->reviveType);
    Close();
    GameTrackEvent::TrackEvent("Revival_Popup_close", {{"close_type", 1}});
}

void UIGameRevivePage::OnCloseBtnClick() {
    if (!vo) return;
    PubSubManager::instance().Publish(Config::EventId_Game_LevelFail, vo->failType);
    auto failVo = std::make_shared<UIGameFailPageVo>();
    // Both fail pages receive the fail type; the streak level stays 0 unless the winning streak
    // system is unlocked.
    failVo->failType = vo->failType;
    if (SystemUnlock::IsSystemUnlock(SystemUnlockType::WinningStreak)) {
        // read now, before the queued loss reaches the streak
        failVo->lastWinningStreakLv = PuzzlePorts::Get<WinningStreakLevel>().Lv();
        UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIGameFailPage_WinningStreak), failVo);
    } else {
        UIManager::instance().PushView(UIConfig::GetId(UIConfig::UIGameFailPage), failVo);
    }
    GameTrackEvent::TrackEvent("Revival_Popup_close", {{"close_type", 2}});
    Close();
}

}  // namespace Orvane
