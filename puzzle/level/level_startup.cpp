#include "puzzle/level/level_startup.h"

#include <memory>
#include <string_view>
#include <utility>

#include "data/startup/controller_inits.h"
#include "data/startup/startup_ports.h"
#include "engine/core/weak.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/object_registration.h"

namespace Orvane {
namespace {

// The driver this start-up built; a new one when it has gone with its scene.
eng::Weak<LevelManager> g_driver;

}  // namespace

LevelManager* EnsureLevelDriver() {
    // the level models name their plate, nail and item components by class
    RegisterObjectComponents();
    if (!g_driver) g_driver = BuildLevelDriver();
    LevelController::instance().SetLevelManager(g_driver.Get());
    return g_driver.Get();
}

namespace {

struct DriverLevelStarts : LevelStarts {
    void LevelStart(bool retryOrNext) override {
        EnsureLevelDriver();
        LevelController::instance().LevelStart(retryOrNext);
    }
};

}  // namespace

void InstallLevelStartup(std::function<void()> beforeInit) {
    ControllerInits::Claim("LevelController", [beforeInit = std::move(beforeInit)] {
        if (beforeInit) beforeInit();
        LevelController::instance().Init();
    });
    DataPorts::Install<LevelStarts>(std::make_shared<DriverLevelStarts>());
}

}  // namespace Orvane
