/*
 * Null objects for the start-up ports: each logs its seam line, and the lobby falls through to the
 * level start, whose delayed progress of 1.0 is what ends start-up.
 */
#include "data/startup/startup_ports.h"

#include <string_view>

#include <fmt/format.h>

#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {

namespace {

// the game page reports itself shown a moment after the level starts
constexpr float kPageSetUpSeconds = 0.1f;

void Stand(std::string_view what) { Quenra::Utils::QuenraLogger::Log("Startup", fmt::format("seam: {0}", what)); }

}  // namespace

void LevelStarts::LevelStart(bool retryOrNext) {
    Stand(fmt::format("LevelController.LevelStart({0})", retryOrNext));
    // The callback captures nothing, so it does not depend on this object still existing when it
    // fires.
    eng::tween::DelayedCall(kPageSetUpSeconds, [] {
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Loading_SetProgress, 1.0f);
    });
}

void LobbyOpening::OpenLobby(std::function<void()> /*progressDone*/) {
    Stand("UILobbyPage");
    // Goes through DataPorts, so whichever LevelStarts is installed there is used. The callback is
    // not called; the level reports the progress.
    DataPorts::Get<LevelStarts>().LevelStart(false);
}

void WeeklyTaskLogins::Login(int continuousLoginDays) {
    Stand(fmt::format("WeeklyTaskController.SetTask(Login, {0}, 0)", continuousLoginDays));
}

}  // namespace Orvane
