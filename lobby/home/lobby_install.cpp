#include "lobby/home/lobby_install.h"

#include <memory>
#include <string>
#include <utility>

#include "data/startup/startup_ports.h"
#include "data/startup/system_unlock.h"
#include "engine/tween/tween.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/widget_ports.h"
#include "lobby/home/lobby_registration.h"
#include "lobby/home/ui_lobby_page.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_flow_ports.h"
#include "puzzle/level/level_page_vo.h"
#include "puzzle/level/level_startup.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

// Below the unlock level there is no lobby: the level starts again, after the exit has
// finished resetting the level's environment.
void StraightToTheLevel(const std::shared_ptr<UILobbyPageVo>& vo) {
    if (vo && vo->OnProgressDone) vo->OnProgressDone();
    eng::tween::DelayedCall(0.0f, [] { LevelController::instance().LevelStart(false); }, true);
}

struct FirstLobby : LobbyOpening {
    void OpenLobby(std::function<void()> progressDone) override {
        // every level start from here on hands its level to the driver
        EnsureLevelDriver();
        auto vo = std::make_shared<UILobbyPageVo>();
        vo->exitType = LevelExitType::None;
        vo->OnProgressDone = std::move(progressDone);
        OpenLobbyOrLevel(std::any(std::move(vo)));
    }
};

struct LobbyPageTabs : LobbyTabs {
    int CurrentTabIndex() const override { return UILobbyPage::CurTabIndex(); }
};

}  // namespace

void OpenLobbyOrLevel(const std::any& vo) {
    const auto* payload = std::any_cast<std::shared_ptr<UILobbyPageVo>>(&vo);
    std::shared_ptr<UILobbyPageVo> lobbyVo = payload != nullptr && *payload ? *payload : std::make_shared<UILobbyPageVo>();
    if (!SystemUnlock::IsSystemUnlock(SystemUnlockType::Build)) {
        StraightToTheLevel(lobbyVo);
        return;
    }
    auto& ui = UIManager::instance();
    if (!ui.IsInited()) {
        QuenraLogger::LogError("UILobbyPage", "no page manager for the lobby");
        return;
    }
    ui.PushView(UIConfig::GetId(UIConfig::UILobbyPage), std::any(std::move(lobbyVo)));
}

namespace {

// Every level ends in the lobby, or in the next level while the lobby is still locked.
struct LobbyAtLevelExit : LevelExitPage {
    void Open(const std::any& lobbyVo) override { OpenLobbyOrLevel(lobbyVo); }
};

}  // namespace

void InstallLobby() {
    RegisterLobbyComponents();
    WidgetPorts::Install<LobbyTabs>(std::make_shared<LobbyPageTabs>());
    PuzzlePorts::Install<LevelExitPage>(std::make_shared<LobbyAtLevelExit>());
    DataPorts::Install<LobbyOpening>(std::make_shared<FirstLobby>());
}

}  // namespace Orvane
