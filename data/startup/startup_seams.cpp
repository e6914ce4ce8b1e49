#include "data/startup/startup_seams.h"

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/net/http.h"
#include "engine/system/device.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

namespace {

constexpr float kBackendTimeoutSeconds = 3.0f;
constexpr char kAppName[] = "vorrim3d_GP";
// the game page reports itself shown a moment after the level starts
constexpr float kPageSetUpSeconds = 0.1f;

void Stand(std::string_view what) { QuenraLogger::Log("Startup", fmt::format("seam: {0}", what)); }

struct State {
    StartupSeams seams;
    bool installed = false;
    // the remote settings between their arrival and ReceiveTesk
    std::unique_ptr<TeskConfigData> received;
};

eng::Lazy<State> g_state;

// The remote config's request until the backend client takes it over: the reply's "data"
// read over the defaults; any failure keeps them.
void RequestTeskOverHttp(std::function<void()> done) {
    g_state.Get().received.reset();
    const std::string base = eng::net::BackendBaseUrl();
    if (base.empty()) {
        eng::log::Warning("remote config: no backend set, keeping the defaults");
        done();
        return;
    }
    const std::string url =
        fmt::format("{0}/common/config/info?app_name={1}&version={2}", base, kAppName, eng::app::Version());
    eng::net::Send(eng::net::Get(url, kBackendTimeoutSeconds), [done = std::move(done)](const eng::net::Response& r) {
        State* s = g_state.Peek();
        if (s == nullptr) return;
        eng::json::Json reply;
        auto data = std::make_unique<TeskConfigData>();
        if (r.result != eng::net::Result::Success) {
            eng::log::Warning(fmt::format("remote config: {0} {1}, keeping the defaults",
                                          eng::net::ToString(r.result), r.error));
        } else if (eng::json::Parse(r.body, reply) && reply.is_object() && reply.contains("data") &&
                   reply["data"].is_object() && eng::json::FromJson(reply["data"], *data)) {
            s->received = std::move(data);
        } else {
            eng::log::Warning("remote config: the reply is not readable, keeping the defaults");
        }
        done();
    });
}

void ReceiveTeskReceived() {
    State& s = g_state.Get();
    if (!s.received) return;
    TeskConfig::Init(*s.received);
    s.received.reset();
    GlobalConfig::isGM() = TeskConfig::data().GM == 1;
    if (TeskConfig::data().TLS == 1) eng::log::SetEnabled(true);
}

void RequestServerTimeOverHttp(std::function<void(const std::string&)> success, std::function<void()> failure) {
    const std::string base = eng::net::BackendBaseUrl();
    if (base.empty()) {
        failure();
        return;
    }
    eng::net::Send(eng::net::PostForm(base + "/common/common/time", {}, kBackendTimeoutSeconds),
                   [success = std::move(success), failure = std::move(failure)](const eng::net::Response& r) {
                       if (r.result == eng::net::Result::Success) success(r.body);
                       else failure();
                   });
}

StartupSeams StandIns() {
    StartupSeams s;
    s.RequestTesk = RequestTeskOverHttp;
    s.ReceiveTesk = ReceiveTeskReceived;
    s.RequestServerTime = RequestServerTimeOverHttp;
    s.CleanAssetCacheAndReinitialize = [](std::function<void()> done) {
        Stand("CleanAssetCacheAndReinitialize");
        done();
    };
    s.NimbetSDKInit = [] { Stand("NimbetSDK.Init"); };
    s.GameTrackEventInit = [] { Stand("GameTrackEvent.Init"); };
    s.InitController = [](std::string_view name) { Stand(fmt::format("{0}.Init", name)); };
    s.UserProperty = [](std::string_view key, std::string_view value, bool once) {
        Stand(fmt::format("GameTrackEvent.{0} {1}={2}", once ? "OnUserEventSetOnce" : "OnUserEventSet", key, value));
    };
    s.WeeklyTaskLogin = [](int days) { Stand(fmt::format("WeeklyTaskController.SetTask(Login, {0}, 0)", days)); };
    // with no game page yet, the stand-in reports the page as shown
    s.LevelStart = [](bool retryOrNext) {
        Stand(fmt::format("LevelController.LevelStart({0})", retryOrNext));
        eng::tween::DelayedCall(kPageSetUpSeconds, [] {
            PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Loading_SetProgress, 1.0f);
        });
    };
    s.OpenLobby = [](std::function<void()> progressDone) {
        Stand("UILobbyPage");
        if (progressDone) progressDone();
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
