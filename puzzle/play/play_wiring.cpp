#include "puzzle/play/play_wiring.h"

#include <any>
#include <string>

#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_startup.h"
#include "puzzle/pages/pages_registration.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;
constexpr const char* kTag = "Play";

void OpenPage(const std::string& name, const std::any& vo) {
    const int id = UIConfig::GetId(name);
    auto& ui = UIManager::instance();
    if (id == 0 || !ui.IsInited()) {
        QuenraLogger::LogError(kTag, "cannot open page " + name);
        return;
    }
    // The level start loads the level right after opening the game page; the page must be
    // listening for the level's loaded message by then, so it is made now, not a frame later.
    if (name == UIConfig::UIGamePage && !ui.HasUI(id)) {
        ui.ShowView(id, vo);
        return;
    }
    ui.PushView(id, vo);
}

void ConnectLevelFlowToPages() {
    auto& flow = LevelController::Services();
    flow.openPage = &OpenPage;
    flow.loadingScene = [](bool open) {
        if (!UIManager::instance().IsInited()) return;
        if (open)
            UIManager::instance().OpenLoadingScene();
        else
            UIManager::instance().CloseLoadingScene();
    };
}

}  // namespace

void InstallPuzzlePlay() {
    // the level flow is the first controller up, before any page can open
    InstallLevelStartup(&RegisterGamePageComponents);
    ConnectLevelFlowToPages();
}

}  // namespace Orvane
