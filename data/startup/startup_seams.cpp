/*
 * Keeps the one table of callbacks that start-up calls, filled with defaults the first time it is
 * asked for. Later calls to Seams() return the same table by reference, so a member assigned there
 * stays in force. Some defaults forward to a service already present; the others log what they
 * would have done, and the level and lobby ones also see to it that progress reaches 1.0.
 */
#include "data/startup/startup_seams.h"

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "data/backend/net_manager.h"
#include "data/config/tesk_request.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/asset_cache_reset.h"
#include "data/startup/controller_inits.h"
#include "data/startup/receive_tesk.h"
#include "engine/core/lazy.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

namespace {

// the game page reports itself shown a moment after the level starts
constexpr float kPageSetUpSeconds = 0.1f;

void Stand(std::string_view what) { QuenraLogger::Log("Startup", fmt::format("seam: {0}", what)); }

// Until `installed` is set the functions in `seams` are empty, and calling an empty std::function
// throws.
struct State {
    StartupSeams seams;
    bool installed = false;
};

eng::Lazy<State> g_state;

StartupSeams StandIns() {
    StartupSeams s;
    s.RequestTesk = [](std::function<void()> done) { TeskRequest::RequestTesk(std::move(done)); };
    s.ReceiveTesk = [] { ReceiveTesk::Apply(); };
    s.RequestServerTime = [](std::function<void(const std::string&)> success, std::function<void()> failure) {
        // The seam's failure callback takes no argument, so the error text is dropped here.
        NetManager::instance().RequestServerTime(std::move(success),
                                                 [failure = std::move(failure)](const std::string&) { failure(); });
    };
    s.ResetForEngineVersion = [](const std::string& version, std::function<void(bool)> done) {
        AssetCacheReset::ResetForEngineVersion(version, std::move(done));
    };
    s.NimbetSDKInit = [] { NimbetSDK::instance().Init(); };
    s.GameTrackEventInit = [] { GameTrackEvent::Init(); };
    s.InitController = [](std::string_view name) { ControllerInits::Run(name); };
    s.WeeklyTaskLogin = [](int days) { Stand(fmt::format("WeeklyTaskController.SetTask(Login, {0}, 0)", days)); };
    // with no game page yet, the stand-in reports the page as shown
    s.LevelStart = [](bool retryOrNext) {
        Stand(fmt::format("LevelController.LevelStart({0})", retryOrNext));
        // The 1.0 must stay a float: a listener that casts the payload to float gets nothing from
        // a double.
        eng::tween::DelayedCall(kPageSetUpSeconds, [] {
            PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Loading_SetProgress, 1.0f);
        });
    };
    // until the lobby lands, the player's level, whose game page reports 1.0: start-up
    // must never end on an empty screen
    s.OpenLobby = [](const std::function<void()>&) {
        Stand("UILobbyPage");
        // Looked up when called, so a LevelStart replaced in the meantime is the one that runs.
        // The lobby's callback is not used, as the level reports 1.0 itself.
        Seams().LevelStart(false);
    };
    return s;
}

}  // namespace

StartupSeams& Seams() {
    State& s = g_state.Get();
    if (!s.installed) {
        s.seams = StandIns();
        s.installed = true;
    }
    return s.seams;
}

}  // namespace Orvane
