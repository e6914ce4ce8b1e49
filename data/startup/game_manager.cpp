/*
 * Runs the game's start-up as one coroutine and then serves the rest of the run with saving, day
 * checks and sound messages. Awake registers the bus handlers, and the published init event starts
 * InitGameIEn. That coroutine loads the records, waits a limited time for tables, remote config
 * and server time, runs the controller inits and opens the lobby or a level. It sets
 * playerSaveData, which CheckDate and CountLoginDays then read and change, so the records have to
 * be loaded before either has work to do.
 */
#include "data/startup/game_manager.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/backend/net_manager.h"
#include "data/backend/server_time.h"
#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "data/config/tesk_request.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/startup/asset_cache_reset.h"
#include "data/startup/controller_inits.h"
#include "data/startup/receive_tesk.h"
#include "data/startup/startup_ports.h"
#include "data/startup/store_notice.h"
#include "data/startup/store_retry.h"
#include "data/startup/system_unlock.h"
#include "engine/audio/mixer.h"
#include "engine/assets/assets.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/camera/camera.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/core/number.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/system/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "framework/audio/audio_config.h"
#include "framework/audio/audio_manager.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/time/timer_manager.h"
#include "framework/time/timer_util.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_controller.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {

using Quenra::Utils::QuenraLogger;

namespace {

using Config = GameGlobalEventConfig;
using Quenra::UI::Util::TimerUtil;

GameManager* g_instance = nullptr;

// The loading page's handler casts the payload to exactly float, so the parameter type matters: a
// double published here would be ignored.
void Progress(float value) { PubSubManager::instance().Publish(Config::EventId_Loading_SetProgress, value); }

// A wait that gives up once `deadline` (real seconds since start-up) has passed: the
// backend answers in real time, however fast the frames run.
struct Bounded {
    // Polled each time the wait is checked, so it should only read a flag or a state.
    std::function<bool()> done;
    double deadline;
    // True means finished or timed out, without telling which. Callers therefore look at their own
    // flag again after the wait.
    bool Holds() const { return done() || eng::Time::RealTimeSinceStart() >= deadline; }
};

bool BuildUnlocked() { return SystemUnlock::IsSystemUnlock(SystemUnlockType::Build, false); }

std::string NowText() {
    return TimerUtil::GetDateTimeFormatJson(TimerUtil::GetFromTimeStamp(TimerUtil::GetTimeStamp(true), true));
}

}  // namespace

GameManager* GameManager::Instance() { return g_instance; }

NailMaterials& GameManager::NailMaterialSet() {
    static eng::Lazy<NailMaterials> set;
    // Filled with the scene's defaults on first use. Later calls return the same set, so the
    // material copies it has cached are shared by every caller.
    if (set.Peek() == nullptr) set.Get() = NailMaterials::SceneDefaults();
    return set.Get();
}

float& GameManager::StepBoundSeconds() {
    // Returned by reference so that a caller can change it. A wait reads it once, when its
    // deadline is computed, so a new value affects only waits that start afterwards.
    static float seconds = 4.0f;
    return seconds;
}

void GameManager::Awake() {
    g_instance = this;
    eng::DontDestroyOnLoad(GetGameObject());
    auto& bus = PubSubManager::instance();
    // The handlers must be in place by the end of Awake, because LaunchManager publishes the init
    // event from its Start.
    bus.Register(Config::EventId_InitGame, GetInstanceId(), PlainHandler(this, &GameManager::InitGame));
    bus.Register(Config::EventId_ChangeBGMState, GetInstanceId(), PayloadHandler(this, &GameManager::OnChangeBGM));
    bus.Register(Config::EventId_PlayAudio, GetInstanceId(), PayloadHandler(this, &GameManager::PlayAudio));
    bus.Register(Config::EventId_PlayAudioLoop, GetInstanceId(), PayloadHandler(this, &GameManager::PlayAudioLoop));
    // the sound messages above play through it; without a device the game runs silent
    eng::audio::OpenDevice();
    if (eng::Camera* cam = mainCamera.Get()) cam->SetOrthographicSize(Utils::GetTargetValByRatio(13.0f, 15.5f, false, true));
}

void GameManager::OnDestroy() {
    // The bus handlers and the timer callback hold this object's pointer, so both registrations
    // have to go before it does.
    PubSubManager::instance().unRegister(GetInstanceId());
    TimerManager::instance().UnRegister(GetInstanceId());
    // Cleared only while it still points here, so destroying an older instance does not drop a
    // newer one.
    if (g_instance == this) g_instance = nullptr;
}

void GameManager::Update() {
    PrefsDataService::Update(eng::Time::DeltaTime());
    // The retry counts unscaled time, so slowing or pausing the game's time scale does not hold it
    // up.
    StoreRetry::Tick(eng::Time::UnscaledDeltaTime());
    StoreNotice::Update();
}

void GameManager::SaveAll(std::string_view why) {
    // Focus can be lost or the app closed before InitGameIEn has loaded the records. Until the
    // save manager reports itself ready there is nothing to write.
    if (!DataSaveManager::instance().isinit()) return;
    if (!DataSaveManager::instance().SaveData()) eng::log::Error(fmt::format("{0}: the records were not all written", why));
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveAll("focus lost");
}

void GameManager::OnApplicationQuit() { SaveAll("quit"); }

void GameManager::InitGame() { eng::StartRoutine(*this, InitGameIEn()); }

bool GameManager::ApplyServerTime(std::string_view replyText) {
    return ServerTimeData::ApplyReply(replyText);
}

void GameManager::RequestNewServerTime() {
    // Sends the request and returns at once. A failed request or an unreadable reply leaves the
    // clock as it was, and nobody is told.
    NetManager::instance().RequestServerTime([](const std::string& text) { ApplyServerTime(text); },
                                             [](const std::string&) {});
}

void GameManager::CheckDate() {
    // This is public, so it can be called before start-up has found the player record.
    if (playerSaveData == nullptr) return;
    const std::int64_t z = TimerUtil::GetServerDateZeroStamp();
    const std::int64_t stored = playerSaveData->dailyZeroTimeStamp;
    if (z == stored) return;
    // The stamp is stored before the event goes out, so a handler that calls CheckDate again finds
    // the days equal and returns. With 200 stored, a server day of 300 stores 300 and publishes
    // once, however many days lie between; a day of 100 stores 100 and publishes nothing.
    playerSaveData->dailyZeroTimeStamp = z;
    if (z < stored) {
        // a clock set ahead and then corrected: no new day, or daily resets could be farmed
        eng::log::Warning(fmt::format("the server day went back from {0} to {1}; no new day", stored, z));
        playerSaveData->SaveData();
        return;
    }
    playerSaveData->today_login_time = 0;
    // Saved ahead of the event, so the handlers start from a record that already carries the new
    // day.
    playerSaveData->SaveData();
    PubSubManager::instance().Publish(Config::EventId_NewDaily);
}

void GameManager::CopyConstRow(const GameConfig::Game_ConstCfg* row) {
    if (row == nullptr) {
        eng::log::Warning("the constant table has no row 1: the built-in tuning stays");
        return;
    }
    // The two slot numbers are taken together or not at all, so the default and the maximum never
    // come from different sources.
    if (row->spareSlot_info.size() >= 2) {
        GlobalConfig::DefaultSpareSlotNum() = row->spareSlot_info[0];
        GlobalConfig::MaxSpareSlotNum() = row->spareSlot_info[1];
    } else {
        eng::log::Warning("constant row 1: spareSlot_info wants two numbers; the built-in spare slots stay");
    }
    // Pairs each list of the row with the setting it overwrites. Both are references, so the loop
    // below writes straight into GlobalConfig.
    struct Tuning {
        const char* name;
        const std::vector<float>& from;
        std::vector<float>& to;
    };
    const Tuning tunings[] = {{"rotate_info", row->rotate_info, GlobalConfig::Rotate_Info()},
                              {"scale_info", row->scale_info, GlobalConfig::Scale_Info()},
                              {"hingeJoint_info", row->hingeJoint_info, GlobalConfig::HingeJoint_Info()}};
    for (const Tuning& t : tunings) {
        // a short list keeps the built-in value of each entry it lacks
        if (t.from.size() < t.to.size())
            eng::log::Warning(fmt::format("constant row 1: {0} has {1} of {2} values; the rest stay built in", t.name,
                                          t.from.size(), t.to.size()));
        // The built-in list sets the length. With 5 built-in values, a row of 3 replaces the first
        // three and keeps the last two, and a row of 7 has its last two ignored. An empty built-in
        // list takes the whole row.
        const std::size_t n = t.to.empty() ? t.from.size() : std::min(t.from.size(), t.to.size());
        // Only an empty built-in list gets here with fewer than n entries. It has to grow first,
        // since copy_n writes to existing elements.
        if (t.to.size() < n) t.to.resize(n);
        std::copy_n(t.from.begin(), n, t.to.begin());
    }
}

void GameManager::CountLoginDays() {
    PlayerSaveData& p = *playerSaveData;
    // An empty or unreadable stamp becomes 0, which stands for no earlier login and skips the
    // same-day return below.
    const std::int64_t b = eng::number::ParseInt64(p.last_login_time).value_or(0);
    const std::int64_t t = TimerUtil::GetCurrentDateStamp();
    if (b > t) {
        // a clock once set ahead: today was counted already, and a stamp left in the future
        // would stop every later day from counting
        QuenraLogger::LogWarning("GameManager", fmt::format("login stamp {0} is after today {1}: taken as today", b, t));
        p.last_login_time = std::to_string(t);
        return;
    }
    // Less than a day length since the stored stamp means today is already counted, so restarting
    // the game does not raise the counts. A stamp exactly one day length old passes, and both the
    // total and the running count go up by one.
    if (b != 0 && t - b < TimerUtil::DailyTimeSceond) return;
    p.last_login_time = std::to_string(t);
    p.total_login_day += 1;
    if (b > 0 && t - b >= 2 * TimerUtil::DailyTimeSceond) p.continuous_login_day = 0;
    else p.continuous_login_day += 1;
    QuenraLogger::Log(fmt::format("登录天数：{0}", p.total_login_day));
    QuenraLogger::Log(fmt::format("连续登录天数：{0}", p.continuous_login_day));
}

// The order of the steps carries dependencies: records come first because later steps read them,
// tables and server time are settled before the controllers start, and the page opens last. A slow
// answer delays a step only up to its deadline, while a player record of the wrong type ends
// start-up.
eng::Routine GameManager::InitGameIEn() {
    QuenraLogger::Log("游戏初始化");
    Progress(0.4f);

    auto& saves = DataSaveManager::instance();
    saves.LoadData();
    if (!PrefsDataService::HasSetting("PreferenceSet")) PrefsDataService::SetInt("PreferenceSet", 1);
    PrefsDataService::SaveDatas();

    // GetData returns a base type, so the cast checks that the record really is the player's. The
    // save manager is asked for it here once, and the pointer is kept for the run.
    playerSaveData = dynamic_cast<PlayerSaveData*>(saves.GetData(DataSaveManager::PlayerSaveData));
    if (playerSaveData == nullptr) {
        eng::log::Error("the player record is not a PlayerSaveData; start-up stops");
        co_return;
    }
    playerSaveData->today_login_time += 1;

    if (playerSaveData->EngineVersion != CURRENT_ENGINE_VERSION) {
        QuenraLogger::Log("删除Aa缓存");
        // the new version is stored only once the reset worked, so a failed one runs again
        auto cleaned = std::make_shared<bool>(false);
        // The callback ignores its argument, so the flag says that the reset finished, not that it
        // succeeded. The flag is shared because the callback may still fire after the wait has
        // given up.
        AssetCacheReset::ResetForEngineVersion(CURRENT_ENGINE_VERSION, [cleaned](bool) { *cleaned = true; });
        Bounded wait{[cleaned] { return *cleaned; }, eng::Time::RealTimeSinceStart() + StepBoundSeconds()};
        // The lambda may refer to the local wait because locals of a coroutine stay alive while it
        // is suspended.
        co_await eng::WaitUntil([&wait] { return wait.Holds(); });
        if (!*cleaned) eng::log::Warning("the asset cache reset did not finish in time; start-up goes on");
    }

    // Lowered before the request, so tables that arrive during the Step1 call itself are not
    // forgotten.
    tablesArrived_ = false;
    GameConfig::ConfigData::Step1([this] { tablesArrived_ = true; });
    {
        // The tables get their own, longer limit of 10 seconds, against 4 by default for the other
        // steps.
        Bounded wait{[this] { return tablesArrived_; }, eng::Time::RealTimeSinceStart() + kConfigBoundSeconds};
        co_await eng::WaitUntil([&wait] { return wait.Holds(); });
        if (!tablesArrived_) eng::log::Warning("config tables still loading; start-up goes on with what arrived");
    }

    Progress(0.45f);
    {
        auto received = std::make_shared<bool>(false);
        TeskRequest::RequestTesk([received] { *received = true; });
        Bounded wait{[received] { return *received; }, eng::Time::RealTimeSinceStart() + StepBoundSeconds()};
        co_await eng::WaitUntil([&wait] { return wait.Holds(); });
        if (!*received) eng::log::Warning("remote config: no answer in time, keeping the defaults");
        // Applied whether or not an answer came, and before the launch options run, so those see
        // the settings this start will use.
        ReceiveTesk::Apply();
        DataPorts::Get<LaunchOptions>().BeforeFirstPage();
    }

    Progress(0.5f);
    {
        serverTimeSettled_ = false;
        // Shared with both callbacks and switched off after the wait. A reply that comes later
        // finds false and returns before touching the clock or this object.
        auto alive = std::make_shared<bool>(true);
        NetManager::instance().RequestServerTime(
            [this, alive](const std::string& text) {
                if (!*alive) return;
                if (!ApplyServerTime(text)) eng::log::Warning("server time: the reply is not readable; device clock");
                // An unreadable reply also settles the wait. There is nothing more to come, so
                // waiting out the deadline would only delay the start.
                serverTimeSettled_ = true;
            },
            [this, alive](const std::string&) {
                if (!*alive) return;
                eng::log::Warning("server time: the request failed; device clock");
                serverTimeSettled_ = true;
            });
        Bounded wait{[this] { return serverTimeSettled_; }, eng::Time::RealTimeSinceStart() + StepBoundSeconds()};
        co_await eng::WaitUntil([&wait] { return wait.Holds(); });
        // a late answer must not set the clock under a day already counted
        *alive = false;
        if (!serverTimeSettled_) eng::log::Warning("server time: no answer in time; device clock");
    }

    // Registered only once the server time has settled or timed out, so the first check does not
    // compare days while that answer is still pending.
    TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &GameManager::CheckDate), true);
    eng::log::Warning(fmt::format("server day starts at {0}", TimerUtil::GetServerDateZeroStamp()));

    Progress(0.55f);
    NimbetSDK::instance().Init();
    Progress(0.6f);
    eng::Time::SetTargetFrameRate(60);
    eng::Time::SetMultiTouchEnabled(false);

    // Each address stays beside its operation so that the result can be logged by name once the
    // controllers have started.
    std::vector<std::pair<std::string, eng::assets::Operation>> downloads;
    auto pageAddress = [](std::string_view page) -> std::string {
        // the page manager is set up later (step 15); the registry alone names the address
        UIController registry;
        registry.Init();
        auto it = registry.uiMap.find(UIConfig::GetId(page));
        // The path is copied into the returned string, because the registry it comes from is
        // destroyed on return. An unknown page gives an empty address, which preDownload skips.
        return it == registry.uiMap.end() ? std::string() : it->second->TemplatePath;
    };
    auto preDownload = [&downloads](std::string address) {
        if (address.empty()) return;
        // The download starts before the address is moved into the list, since the moved-from
        // string can no longer be relied on.
        auto op = eng::assets::DownloadDependencies(address);
        downloads.emplace_back(std::move(address), std::move(op));
    };
    // Decided once and used again at the end, so the page opened is the one preloaded here even if
    // the gate's answer changes in between.
    const bool toLobby = BuildUnlocked();
    if (!toLobby) {
        // A level without a table row just skips its template; the game page is still preloaded.
        if (auto* row = GlobalConfig::GetLevelCfg(playerSaveData->level))
            preDownload("Assets/Adr/Template/" + row->template_path + ".template");
        preDownload(pageAddress(UIConfig::UIGamePage));
    } else {
        preDownload(pageAddress(UIConfig::UILobbyPage));
    }
    co_await eng::WaitForSeconds(0.2f);

    GameTrackEvent::Init();
    Progress(0.65f);
    // Runs after the records, tables, clock and tracking have had their turn, so an Init may read
    // them. The downloads started above go on meanwhile.
    for (std::string_view controller : kControllerInitOrder) ControllerInits::Run(controller);

    Progress(0.7f);
    while (!downloads.empty()) {
        // Both references point into the last element and are used across the wait. They hold
        // because nothing is added to the list during the loop and the element is popped only
        // after the log line.
        const std::string& address = downloads.back().first;
        const eng::assets::Operation& op = downloads.back().second;
        {
            // Each download gets a fresh deadline, so two stalled ones can take 8 seconds at the
            // default limit. An invalid operation counts as finished and is logged as failed.
            Bounded wait{[&op] { return !op.IsValid() || op.IsDone(); },
                         eng::Time::RealTimeSinceStart() + StepBoundSeconds()};
            co_await eng::WaitUntil([&wait] { return wait.Holds(); });
        }
        QuenraLogger::LogWarning(address + ">>> 预加载状态：",
                                 eng::assets::StatusName(op.IsValid() ? op.GetStatus() : eng::assets::Status::Failed));
        downloads.pop_back();
    }

    Progress(0.75f);
    using GameConfig::ConfigData;
    // The table pointer is null when the table did not arrive in time. Passing a null row then
    // keeps the built-in tuning.
    CopyConstRow(ConfigData::game_const ? ConfigData::game_const->GetById(1) : nullptr);
    // Checks at once rather than waiting for the timer, so a new day is dealt with before the
    // login counts and the first page.
    CheckDate();
    if (eng::GameObject* root = uiRoot.Get()) {
        if (auto* rect = eng::ui::AsRect(root->GetTransform())) UIManager::instance().Init(rect);
    }

    // The setting marks the first start on this device, so the first login time is written and
    // reported once.
    if (!PrefsDataService::HasSetting("device_active")) {
        PrefsDataService::SetString("device_active", "1");
        playerSaveData->first_login_time = std::to_string(TimerUtil::GetTimeStamp(true));
        GameTrackEvent::OnUserEventSetOnce(TrackProperties{{"first_login_time", NowText()}});
    }
    // Must come before the tracking map and the weekly task login below, which both pass on the
    // counts it updates.
    CountLoginDays();
    GameTrackEvent::OnUserEventSetOnce(TrackProperties{{"channel", 3}});
    // the login bookkeeping in one map, the counts as numbers
    GameTrackEvent::OnUserEventSet(TrackProperties{{"last_login_time", NowText()},
                                                   {"total_login_day", playerSaveData->total_login_day},
                                                   {"continuous_login_day", playerSaveData->continuous_login_day}});
    GameTrackEvent::OnUserEventSetOnce(TrackProperties{{"video_id", std::string()}});
    if (playerSaveData->uid.empty()) {
        playerSaveData->uid = std::to_string(eng::random::Shared().Range(1000, 9999));
        // Saved right away, so the next start finds the same uid instead of drawing another.
        playerSaveData->SaveData();
    }
    QuenraLogger::Log("UID：" + playerSaveData->uid);
    DataPorts::Get<WeeklyTaskLogins>().Login(playerSaveData->continuous_login_day);

    if (toLobby) {
        DataPorts::Get<LobbyOpening>().OpenLobby([] { Progress(1.0f); });
    } else {
        // the game page reports 1.0 as it sets itself up, which may be inside the level start
        Progress(0.9f);
        DataPorts::Get<LevelStarts>().LevelStart(false);
    }
}

void GameManager::OnChangeBGM(const std::any& on) {
    const bool* b = std::any_cast<bool>(&on);
    // A payload of any other type is ignored.
    if (b == nullptr) return;
    auto& audio = AudioManager::instance();
    if (!*b) audio.PauseBgAudio(true);
    else if (audio.Music()) audio.PlayBgAudio(currentBGM_);
}

void GameManager::PlayAudio(const std::any& name) {
    // The cast needs an exact std::string. A publisher that sends a string literal as const char*
    // would get no sound and no error.
    const std::string* clip = std::any_cast<std::string>(&name);
    if (clip != nullptr && AudioManager::instance().Sound()) AudioManager::instance().PlayAudio(*clip, 1, 0.0f);
}

void GameManager::PlayAudioLoop(const std::any& data) {
    // Same path as PlayAudio, except that the message brings its own loop count where PlayAudio
    // passes a fixed 1.
    const auto* audio = std::any_cast<AudioConfig::AudioData>(&data);
    if (audio != nullptr && AudioManager::instance().Sound())
        AudioManager::instance().PlayAudio(audio->path, audio->loopCount, 0.0f);
}

}  // namespace Orvane
