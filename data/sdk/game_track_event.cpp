#include "data/sdk/game_track_event.h"

#include <cstdlib>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/save/prefs_data_service.h"
#include "data/sdk/adjust_event_data.h"
#include "data/sdk/game_track_event_config.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/track_ports.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "framework/core/quenra_logger.h"

using Orvane::GameTrackEventConfig;
using Quenra::Utils::QuenraLogger;

namespace {

struct State {
    std::vector<std::unique_ptr<ITracker>> trackers;
    std::string logStr;
};

State& S() {
    static eng::Lazy<State> state;
    return state.Get();
}

// "key: value,key: value"
std::string JoinEntries(const TrackProperties& properties) {
    std::string& text = S().logStr;
    text.clear();
    for (const auto& [key, value] : properties) {
        text += key;
        text += ": ";
        text += TrackProperties::ValueText(value);
        text += ',';
    }
    if (!text.empty()) text.pop_back();
    return text;
}

void LogCall(const std::string& name, const TrackProperties& properties) {
    if (!eng::log::Enabled()) return;
    if (properties.empty()) {
        QuenraLogger::Log(GameTrackEvent::TAG, "onEvent - " + name);
        return;
    }
    QuenraLogger::Log(GameTrackEvent::TAG, "onEvent - " + name + ", " + JoinEntries(properties));
}

template <typename F>
void EachTracker(F&& call) {
    for (auto& tracker : S().trackers) call(*tracker);
}

// The second "/"-separated segment of the level row's template path.
std::string LevelPreId(int rowId, int levelType) {
    GameConfig::Game_LevelCfg* row = nullptr;
    if (levelType == static_cast<int>(LevelType::Normal)) {
        row = Orvane::GlobalConfig::GetLevelCfg(rowId);
    } else {
        row = Orvane::GlobalConfig::GetNonNormalLevelCfg(rowId, static_cast<LevelType>(levelType));
    }
    if (row == nullptr) return {};
    const std::string& path = row->template_path;
    const auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    const auto next = path.find('/', slash + 1);
    return path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
}

}  // namespace

namespace Orvane {

std::string GameTrackEventConfig::GetLevelID(int index) {
    const std::string digits = fmt::format("{:03}", std::abs(static_cast<long long>(index)));
    return index < 0 ? "-" + digits : digits;
}

}  // namespace Orvane

const std::map<int, std::string>& AdjustEventData::LevelEvents() {
    static const std::map<int, std::string> events = {
        {3, "l3a7kq"},    {5, "l5b2mw"},    {10, "lac4nx"},   {15, "lfd8pz"},   {20, "lke1qr"},
        {30, "lue5rs"},   {60, "m6f9st"},   {120, "ncg3tu"},  {180, "ojh7uv"},  {220, "p4i2vw"},
        {280, "q2j6wx"},  {340, "r0k1xy"},  {400, "s8l5yz"},  {460, "t6m9z0"},  {520, "u4n3a1"},
        {580, "v2o7b2"},  {640, "w0p1c3"},  {700, "x8q5d4"},  {760, "y6r9e5"},  {820, "z4s3f6"},
        {880, "a2t7g7"},  {940, "b0u1h8"},  {1000, "c8v5i9"}, {1060, "d6w9j0"}, {1120, "e4x3k1"},
        {1180, "f2y7l2"}, {1240, "g0z1m3"},
    };
    return events;
}

void GameTrackEvent::Init() {
    AddTracker(std::make_unique<TrackerZq>());
}

void GameTrackEvent::AddTracker(std::unique_ptr<ITracker> tracker) {
    tracker->Init();
    S().trackers.push_back(std::move(tracker));
}

TrackProperties GameTrackEvent::BuildSuperProperties() {
    const auto& level = Orvane::DataPorts::Get<Orvane::TrackedLevel>();
    const auto& items = Orvane::DataPorts::Get<Orvane::TrackedItems>();
    auto itemCount = [&items](int id) { return items.ItemCount(id).value_or(-1); };
    int progress = 0;
    if (const int max = level.MaxMatchObjNum(); max > 0)
        progress = static_cast<int>(static_cast<double>(level.MatchObjNum()) / max * 100.0);
    const int levelType = level.LevelType();
    std::string preId;
    if (levelType >= 0) preId = LevelPreId(level.TrackLevelIdForPreName(), levelType);

    TrackProperties map;
    map.Set(GameTrackEventConfig::version, Orvane::GlobalConfig::AppVersion());
    map.Set(GameTrackEventConfig::ditch_name, Orvane::GlobalConfig::AppID());
    map.Set(GameTrackEventConfig::level, level.TrackLevelId());
    map.Set(GameTrackEventConfig::winning_rank, Orvane::DataPorts::Get<Orvane::TrackedStreak>().WinningRank().value_or(-1));
    map.Set(GameTrackEventConfig::progress, progress);
    map.Set(GameTrackEventConfig::setting_quality, PrefsDataService::GetInt("PreferenceSet") != 1 ? 1 : 0);
    map.Set(GameTrackEventConfig::event_id, levelType);
    map.Set(GameTrackEventConfig::coin, itemCount(4));
    map.Set(GameTrackEventConfig::prop01, itemCount(6));
    map.Set(GameTrackEventConfig::prop02, itemCount(7));
    map.Set(GameTrackEventConfig::prop03, itemCount(8));
    map.Set(GameTrackEventConfig::level_pre_id, preId);
    return map;
}

void GameTrackEvent::SetPlayerSuperProperties() {
    SetSuperProperties(BuildSuperProperties());
}

void GameTrackEvent::SetSuperProperties(const TrackProperties& param) {
    LogCall("SuperProperties", param);
    EachTracker([&](ITracker& t) { t.SetSuperProperties(param); });
}

void GameTrackEvent::TrackEvent(const std::string& name, const TrackProperties& properties) {
    SetPlayerSuperProperties();
    if (eng::log::Enabled()) {
        if (properties.empty()) {
            QuenraLogger::Log(TAG, "onEvent - Track eventId:" + name);
        } else {
            QuenraLogger::Log(TAG, "onEvent - eventId:" + name + ", " + JoinEntries(properties));
        }
    }
    EachTracker([&](ITracker& t) { t.CallEvent(name, properties); });
}

void GameTrackEvent::TrackEvent(const std::string& name) {
    SetPlayerSuperProperties();
    if (eng::log::Enabled()) QuenraLogger::Log(TAG, "onEvent - Track eventId:" + name);
    EachTracker([&](ITracker& t) { t.CallEvent(name); });
}

void GameTrackEvent::TrackEventPurchaseShow(const std::vector<int>& ids, const std::string& scene) {
    if (ids.empty()) return;
    TrackProperties map;
    map.Set(GameTrackEventConfig::pack_id3, eng::json::Dump(eng::json::OrderedJson(ids)));
    map.Set(GameTrackEventConfig::scene, scene);
    TrackEvent(GameTrackEventConfig::Purchase_show, map);
}

void GameTrackEvent::OnUserEventAdd(const TrackProperties& param) {
    LogCall("userEvent", param);
    EachTracker([&](ITracker& t) { t.UserEventAdd(param); });
}
void GameTrackEvent::OnUserEventUnSet(const TrackProperties& param) {
    LogCall("userEvent", param);
    EachTracker([&](ITracker& t) { t.UserEventUnSet(param); });
}
void GameTrackEvent::OnUserEventSetOnce(const TrackProperties& param) {
    LogCall("userEvent", param);
    EachTracker([&](ITracker& t) { t.UserEventSetOnce(param); });
}
void GameTrackEvent::OnUserEventSet(const TrackProperties& param) {
    LogCall("userEvent", param);
    EachTracker([&](ITracker& t) { t.UserEventSet(param); });
}

void TrackerZq::CallEvent(const std::string& eventName) {
    NimbetSDK::instance().TrackEvent1(eventName);
}
void TrackerZq::CallEvent(const std::string& eventName, const TrackProperties& properties) {
    NimbetSDK::instance().TrackEvent2(eventName, properties.ToJson());
}
void TrackerZq::SetSuperProperties(const TrackProperties& properties) {
    NimbetSDK::instance().SetSuperProperties(properties.ToJson());
}
void TrackerZq::UserEventAdd(const TrackProperties& properties) {
    NimbetSDK::instance().UserEventAdd(properties.ToJson());
}
void TrackerZq::UserEventUnSet(const TrackProperties& properties) {
    NimbetSDK::instance().UserEventUnSet(properties.ToJson());
}
void TrackerZq::UserEventSetOnce(const TrackProperties& properties) {
    NimbetSDK::instance().UserEventSetOnce(properties.ToJson());
}
void TrackerZq::UserEventSet(const TrackProperties& properties) {
    NimbetSDK::instance().UserEventSet(properties.ToJson());
}
