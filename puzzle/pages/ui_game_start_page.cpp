/*
 * Shows the level about to be played and starts it when the start button is tapped. InitView takes
 * the level number and difficulty from LevelController and lays out the hint and badge. The start
 * goes through a hook shared by every instance of the page, with LevelController::LevelStart as
 * the fallback. The page closes only after a start that reports success, or through its close
 * button.
 */
#include "puzzle/pages/ui_game_start_page.h"

#include <utility>

#include "data/config/level_rows.h"
#include "data/sdk/game_track_event.h"
#include "engine/core/cs_format.h"
#include "engine/core/lazy.h"
#include "framework/lang/language_manager.h"
#include "framework/widgets/a_button.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/child_lookup.h"
#include "puzzle/pages/event_page_ports.h"

namespace Orvane {
namespace {

// Created on first use and shared by all pages. While the function inside is empty,
// OnStartBtnClick uses the level controller.
eng::Lazy<std::function<bool()>>& LevelStartHook() {
    static eng::Lazy<std::function<bool()>> start;
    return start;
}

// A path without a button is skipped, so a layout may leave one out.
void Bind(eng::GameObject* root, const char* path, std::function<void()> action) {
    if (auto* button = FindChildComponent<AButton>(root, path)) button->SetClickCallback(std::move(action));
}

}  // namespace

void UIGameStartPage::SetLevelStart(std::function<bool()> start) { LevelStartHook().Get() = std::move(start); }

void UIGameStartPage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    titleText = FindChildComponent<eng::ui::Text>(go, "Panel/TitleLevel/Text");
    startLabel = FindChildComponent<eng::ui::RectTransform>(go, "Panel/StartBtn/Text");
    diffTips[0] = go->FindChild("Panel/StartBtn/Tips1");
    diffTips[1] = go->FindChild("Panel/StartBtn/Tips2");
    itemWinningStreak = go->FindChild("Panel/ItemWinningStreak");
    Bind(go, "Panel/CloseBtn", [this] { OnCloseBtnClick(); });
    Bind(go, "Panel/StartBtn", [this] { OnStartBtnClick(); });
}

void UIGameStartPage::InitView() {
    UIBase::InitView();
    auto& flow = LevelController::instance();
    if (titleText) titleText->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(5001), flow.LevelId()));
    const GameConfig::Game_LevelCfg* row = flow.LevelCfg();
    // Without a config row the difficulty is 0, which shows no hint.
    const int difficult = row ? row->difficult : 0;
    bool hint = false;
    for (int i = 0; i < 2; ++i) {
        // Difficulty 1 shows Tips1 and 2 shows Tips2. With 2, the second pass sets hint and the
        // label moves to x = 25; with 0 or 3 both tips stay hidden and x is 0.
        const bool show = difficult == i + 1;
        hint = hint || show;
        if (auto* tip = diffTips[i].Get()) tip->SetActive(show);
    }
    if (startLabel) startLabel->SetLocalPosition({hint ? kLabelShiftX : 0.0f, startLabel->LocalPosition().y, 0.0f});
    if (auto* badge = itemWinningStreak.Get()) PuzzlePorts::Get<WinningStreakBadges>().BadgeInit(badge, PuzzlePorts::Get<WinningStreakLevel>().Lv());
}

void UIGameStartPage::OnCloseBtnClick() { Close(); }

void UIGameStartPage::OnStartBtnClick() {
    const auto& start = LevelStartHook().Get();
    const bool started = start ? start() : LevelController::instance().LevelStart(false);
    // A refused start leaves the page open and is not tracked.
    if (!started) return;
    GameTrackEvent::TrackEvent("Start_Button_click", {{"button_type", 1}});
    Close();
}

}  // namespace Orvane
