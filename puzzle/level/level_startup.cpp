#include "puzzle/level/level_startup.h"

#include <string_view>
#include <utility>

#include "data/startup/startup_seams.h"
#include "engine/core/weak.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/object_registration.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
constexpr int kOwnerId = LevelController::kOwnerId + 1;

// Only the start-up's own level start closes the loading bar; later loads leave it alone.
bool g_reportOnLoad = false;
// The driver this start-up built; a new one when it has gone with its scene.
eng::Weak<LevelManager> g_driver;

void OnLevelLoaded() {
    if (!g_reportOnLoad) return;
    g_reportOnLoad = false;
    PubSubManager::instance().Publish(Ev::EventId_Loading_SetProgress, 1.0f);
}

}  // namespace

void InstallLevelStartup() {
    StartupSeams& seams = Seams();
    auto others = std::move(seams.InitController);
    seams.InitController = [others = std::move(others)](std::string_view name) {
        if (name == "LevelController") LevelController::instance().Init();
        else if (others) others(name);
    };
    seams.LevelStart = [](bool retryOrNext) {
        // the level models name their plate, nail and item components by class
        RegisterObjectComponents();
        auto& flow = LevelController::instance();
        if (!g_driver) g_driver = BuildLevelDriver();
        flow.SetLevelManager(g_driver.Get());
        // the game page is to report 1.0 once it is up; until it lands, the loaded level does
        auto& bus = PubSubManager::instance();
        bus.unRegister(Ev::EventId_Game_LevelLoaded, kOwnerId);
        bus.Register(Ev::EventId_Game_LevelLoaded, kOwnerId, PlainHandler(&OnLevelLoaded));
        g_reportOnLoad = true;
        flow.LevelStart(retryOrNext);
    };
}

}  // namespace Orvane
