/*
 * Turns button clicks on the pause page into level events on the global bus. Showing the page
 * publishes a pause event with true, and all three handlers run through Close, which publishes the
 * matching false before any loss, restart or exit event.
 */
#include "puzzle/pages/ui_game_pause_page.h"

#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/widgets/a_button.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/state/match_types.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;

// Root must not be null; a missing child or button component just leaves that path unbound.
void Bind(eng::GameObject* root, const char* path, std::function<void()> action) {
    eng::GameObject* go = root->FindChild(path);
    AButton* button = go ? go->GetComponent<AButton>() : nullptr;
    if (button) button->SetClickCallback(std::move(action));
}

}  // namespace

void UIGamePausePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    // The callbacks hold a raw this, so the page must outlive any click they can receive.
    Bind(go, "Panel/CloseBtn", [this] { OnContinueBtnClick(); });
    Bind(go, "Panel/Btns/ContinueBtn", [this] { OnContinueBtnClick(); });
    Bind(go, "Panel/Btns/RestartBtn", [this] { OnRestartBtnClick(); });
    Bind(go, "Panel/Btns/BackBtn", [this] { OnBackBtnClick(); });
}

void UIGamePausePage::InitView() {
    UIBase::InitView();
    PubSubManager::instance().Publish(Config::EventId_Game_LevelPause, true);
}

// Each call publishes the release, even with no pause before it.
void UIGamePausePage::Close() {
    UIBase::Close();
    PubSubManager::instance().Publish(Config::EventId_Game_LevelPause, false);
}

void UIGamePausePage::OnContinueBtnClick() { Close(); }

// The pause release goes out first, so the level flow sees it before the loss.
void UIGamePausePage::OnRestartBtnClick() {
    Close();
    auto& bus = PubSubManager::instance();
    bus.Publish(Config::EventId_Game_LevelFail, FailType::Restart);
    bus.Publish(Config::EventId_Game_LevelRestart);
}

// Same order as restart, but the loss carries FailType::None and an exit follows.
void UIGamePausePage::OnBackBtnClick() {
    Close();
    auto& bus = PubSubManager::instance();
    bus.Publish(Config::EventId_Game_LevelFail, FailType::None);
    bus.Publish(Config::EventId_Game_LevelExit, LevelExitType::Exit);
}

}  // namespace Orvane
