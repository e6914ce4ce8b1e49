#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "data/save/progress_event_records.h"
#include "data/items/item_controller.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/quiet_tracker.h"
#include "data/startup/byte_left_bar_controller.h"
#include "data/startup/controller_inits.h"
#include "data/startup/game_manager.h"
#include "data/startup/startup_ports.h"
#include "data/startup/startup_registration.h"
#include "data/startup/store_notice.h"
#include "data/startup/store_retry.h"
#include "engine/core/delegate.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/storage/store.h"
#include "engine/ui/text.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/time/timer_util.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/red_point.h"
#include "framework/widgets/ui_tips_page.h"
#include "tools/devserver/dev_server.h"

namespace Orvane {
namespace {

using Config = GameGlobalEventConfig;
using Quenra::UI::Util::TimerUtil;
using ::testing::ElementsAre;
using ::testing::FloatEq;

// Counts what the bus delivers of one message, in order.
struct Watch {
    std::vector<float> values;
    int count = 0;
    void OnValue(const std::any& v) {
        ++count;
        if (const float* f = std::any_cast<float>(&v)) values.push_back(*f);
    }
    void Listen(std::string_view msg) {
        PubSubManager::instance().Register(msg, kOwner, PayloadHandler(this, &Watch::OnValue));
    }
    static constexpr int kOwner = 987654;
};

class StartupTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ::unsetenv("GAME_BACKEND_URL");

        // a parameterised test's name holds a "/": one folder per test, not a nest
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = std::filesystem::temp_directory_path() / ("startup_test_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir_);
        ASSERT_TRUE(OpenGameStore(dir_));
        RegisterGame();
        KeepLogging();
        progress.Listen(Config::EventId_Loading_SetProgress);
        newDays.Listen(Config::EventId_NewDaily);
    }
    // the remote config's log switch (off by default) would silence what these tests read
    static void KeepLogging() {
        struct Logging : LaunchOptions {
            void BeforeFirstPage() override { eng::log::SetEnabled(true); }
        };
        DataPorts::Install<LaunchOptions>(std::make_shared<Logging>());
    }
    void TearDown() override {
        AppFixture::TearDown();
        ::unsetenv("GAME_BACKEND_URL");
        std::filesystem::remove_all(dir_);
    }

    // From the first scene until the start-up page has gone.
    bool StartGame() {
        if (!Boot(kFirstScene)) return false;
        return StepUntil([] { return eng::GameObject::Find("GameManager") != nullptr &&
                                     eng::GameObject::Find("AppEnterPage") == nullptr; },
                         200000);
    }
    // Start-up against the development backend. Frames run faster than the clock here: let
    // the loopback answer however long it takes.
    bool StartWithBackend(const devserver::Settings& settings) {
        devserver::DevServer server(settings);
        if (server.Start() == 0) return false;
        ::setenv("GAME_BACKEND_URL", server.Url().c_str(), 1);
        const float bound = GameManager::StepBoundSeconds();
        GameManager::StepBoundSeconds() = 1e6f;
        const bool started = StartGame();
        GameManager::StepBoundSeconds() = bound;
        return started;
    }
    // A process exit and a new start: nothing is left but the file.
    void Restart() {
        eng::teardown::RunAll();
        ASSERT_TRUE(OpenGameStore(dir_));
        RegisterGame();
        KeepLogging();
        progress = {};
        newDays = {};
        progress.Listen(Config::EventId_Loading_SetProgress);
        newDays.Listen(Config::EventId_NewDaily);
    }
    PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }

    std::filesystem::path dir_;
    Watch progress;
    Watch newDays;
};

TEST_F(StartupTest, AFreshInstallReachesTheFirstLevelThroughEveryProgressValueInOrder) {
    ASSERT_TRUE(StartGame());
    EXPECT_THAT(progress.values, ElementsAre(FloatEq(0.4f), FloatEq(0.45f), FloatEq(0.5f), FloatEq(0.55f),
                                             FloatEq(0.6f), FloatEq(0.65f), FloatEq(0.7f), FloatEq(0.75f),
                                             FloatEq(0.9f), FloatEq(1.0f)));
    EXPECT_TRUE(Log().Contains("seam: LevelController.LevelStart(false)"));
    PlayerSaveData& p = Player();
    EXPECT_EQ(p.total_login_day, 1);
    EXPECT_EQ(p.continuous_login_day, 1);
    EXPECT_EQ(p.EngineVersion, GameManager::CURRENT_ENGINE_VERSION);
    ASSERT_EQ(p.uid.size(), 4u);
    EXPECT_GE(std::stoi(p.uid), 1000);
    EXPECT_EQ(PrefsDataService::GetString("device_active"), "1");
    EXPECT_EQ(PrefsDataService::GetInt("PreferenceSet"), 1);
    // a fresh player record starts on today's server day
    EXPECT_EQ(newDays.count, 0);
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
}

TEST_F(StartupTest, ControllersInitialiseInTheirFixedOrder) {
    std::vector<std::string> order;
    // the data folders' own controllers are claimed from the start: each shows in the order
    // by having its instance made before the next name runs
    auto seen = [&order] {
        const std::pair<const char*, bool> own[] = {
            {"ItemController", ItemController::HasInstance()},
            {"ByteLeftBarController", ByteLeftBarController::HasInstance()},
            {"PropertyUIController", PropertyUIController::HasInstance()},
            {"RedPointController", RedPoint::RedPointController::HasInstance()},
        };
        for (const auto& [name, made] : own) {
            if (made && std::find(order.begin(), order.end(), name) == order.end()) order.emplace_back(name);
        }
    };
    for (const std::string& name : ControllerInits::Unclaimed()) {
        ASSERT_TRUE(ControllerInits::Claim(name, [&order, seen, name] {
            seen();
            order.push_back(name);
        }));
    }
    ASSERT_TRUE(StartGame());
    seen();
    EXPECT_EQ(order, std::vector<std::string>(std::begin(kControllerInitOrder), std::end(kControllerInitOrder)));
}

TEST_F(StartupTest, StoredRecordsOfAnOlderFormStartWithTheirValuesKept) {
    // an older player record: fewer members, one since dropped
    ASSERT_TRUE(eng::storage::Default().SetString("PlayerSaveData0", R"({"level": 3, "uid": "4321", "oldField": 5})"));
    ASSERT_TRUE(eng::storage::Default().SetString("LevelSaveData0", "not json at all"));
    ASSERT_TRUE(eng::storage::Default().Save());
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Player().level, 3);
    EXPECT_EQ(Player().uid, "4321");
    EXPECT_FLOAT_EQ(progress.values.back(), 1.0f);
}

TEST_F(StartupTest, ASecondLaunchTheSameDayCountsTheLaunchOnly) {
    ASSERT_TRUE(StartGame());
    const int total = Player().total_login_day;
    const std::string uid = Player().uid;
    Restart();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Player().total_login_day, total);
    EXPECT_EQ(Player().uid, uid);
    EXPECT_EQ(Player().today_login_time, 2);
    EXPECT_EQ(newDays.count, 0);
}

// A clock once set ahead left a login stamp in the future: the day difference was negative
// and no later day ever counted. The stamp comes back to today and the count goes on.
TEST_F(StartupTest, ALoginStampLeftInTheFutureByTheClockComesBackAndDaysCountAgain) {
    ASSERT_TRUE(StartGame());
    const std::int64_t today = TimerUtil::GetCurrentDateStamp();
    const int total = Player().total_login_day;
    Player().last_login_time = std::to_string(today + 5 * TimerUtil::DailyTimeSceond);
    ASSERT_TRUE(Player().SaveData());
    Restart();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Player().last_login_time, std::to_string(today));
    EXPECT_EQ(Player().total_login_day, total) << "the day the clock came back was counted before";
    // the next day counts as any other
    Player().last_login_time = std::to_string(today - TimerUtil::DailyTimeSceond);
    ASSERT_TRUE(Player().SaveData());
    Restart();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Player().total_login_day, total + 1);
    EXPECT_EQ(Player().last_login_time, std::to_string(today));
}

// The level start's 0.9 comes before the game page's 1.0, whichever way the page reports.
TEST_F(StartupTest, TheLevelStartsProgressComesBeforeThePagesFull) {
    struct PageFullAtOnce : LevelStarts {
        void LevelStart(bool) override { PubSubManager::instance().Publish(Config::EventId_Loading_SetProgress, 1.0f); }
    };
    DataPorts::Install<LevelStarts>(std::make_shared<PageFullAtOnce>());
    ASSERT_TRUE(StartGame());
    ASSERT_GE(progress.values.size(), 2u);
    EXPECT_FLOAT_EQ(progress.values[progress.values.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(progress.values.back(), 1.0f);
}

// Records what analytics is told about the player.
class UserCalls final : public QuietTracker {
public:
    explicit UserCalls(std::vector<std::pair<bool, TrackProperties>>* calls) : calls_(calls) {}
    void UserEventSetOnce(const TrackProperties& p) override { calls_->push_back({true, p}); }
    void UserEventSet(const TrackProperties& p) override { calls_->push_back({false, p}); }

private:
    std::vector<std::pair<bool, TrackProperties>>* calls_;
};

// The login bookkeeping goes in one map with typed values: the counts as numbers.
TEST_F(StartupTest, TheLoginUserPropertiesGoInOneMapWithTheirCountsAsNumbers) {
    std::vector<std::pair<bool, TrackProperties>> calls;
    GameTrackEvent::AddTracker(std::make_unique<UserCalls>(&calls));
    ASSERT_TRUE(StartGame());
    const TrackProperties* login = nullptr;
    int sets = 0;
    for (const auto& [once, p] : calls) {
        if (once) continue;
        ++sets;
        if (p.Get("total_login_day") != nullptr) login = &p;
    }
    EXPECT_EQ(sets, 1);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(std::get<int>(*login->Get("total_login_day")), 1);
    EXPECT_EQ(std::get<int>(*login->Get("continuous_login_day")), 1);
    EXPECT_EQ(std::get<std::string>(*login->Get("last_login_time")).size(), 19u);  // yyyy-MM-dd HH:mm:ss
    bool channel = false;
    for (const auto& [once, p] : calls)
        if (once && p.Get("channel") != nullptr) channel = std::get<int>(*p.Get("channel")) == 3;
    EXPECT_TRUE(channel) << "the channel is set once, as the number 3";
}

struct BackendCase {
    const char* name;
    const char* reply;  // the development backend's mode; null for no backend at all
};

class StartupBackendTest : public StartupTest, public ::testing::WithParamInterface<BackendCase> {};

TEST_P(StartupBackendTest, TheFirstPageOpensOnTheDefaults) {
    std::unique_ptr<devserver::DevServer> server;
    if (GetParam().reply != nullptr) {
        devserver::Settings s;
        s.reply = GetParam().reply;
        s.slowSeconds = 30;
        s.config = {{"REVIEW", {42}}};
        server = std::make_unique<devserver::DevServer>(s);
        ASSERT_NE(server->Start(), 0);
        ::setenv("GAME_BACKEND_URL", server->Url().c_str(), 1);
    } else {
        ::setenv("GAME_BACKEND_URL", "http://127.0.0.1:1", 1);
    }
    ASSERT_TRUE(StartGame());
    EXPECT_FLOAT_EQ(progress.values.back(), 1.0f);
    EXPECT_EQ(TeskConfig::data().REVIEW, std::vector<int>{5});
    EXPECT_TRUE(Log().Contains("device clock"));
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), TimerUtil::GetTimeStamp(true));
}

INSTANTIATE_TEST_SUITE_P(Replies, StartupBackendTest,
                         ::testing::Values(BackendCase{"down", nullptr}, BackendCase{"slow", "slow"},
                                           BackendCase{"garbage", "garbage"}, BackendCase{"error", "error"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, TheDevelopmentBackendsSettingsAndTimeApply) {
    devserver::Settings s;
    s.config = {{"REVIEW", {42}}, {"GM", 0}};
    s.clockOffsetSeconds = 3 * 86400;
    ASSERT_TRUE(StartWithBackend(s));
    EXPECT_EQ(TeskConfig::data().REVIEW, std::vector<int>{42});
    EXPECT_NEAR(static_cast<double>(TimerUtil::GetServerTimeStamp(true) - TimerUtil::GetTimeStamp(true)),
                3.0 * 86400, 60.0);
}

// A reply of 9.3e15 s overflowed the time utilities and start-up aborted before the first
// page; such a time is refused and the device clock stands.
TEST_F(StartupTest, AServerTimeCenturiesAwayIsRefusedAndStartUpGoesOn) {
    devserver::Settings s;
    s.clockOffsetSeconds = 9'300'000'000'000'000 - TimerUtil::GetTimeStamp(true);
    ASSERT_TRUE(StartWithBackend(s));
    EXPECT_FLOAT_EQ(progress.values.back(), 1.0f);
    EXPECT_TRUE(Log().Contains("server time refused"));
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), TimerUtil::GetTimeStamp(true));
    EXPECT_EQ(Player().dailyZeroTimeStamp, TimerUtil::GetCurrentDateStamp());
}

// A full disk or a read-only data folder once ended the game before its first page. It
// starts on what is stored (here nothing can be opened at all), and what it saves meanwhile
// reaches the file once the file can be written.
TEST_F(StartupTest, AStoreThatCannotBeWrittenStartsTheGameAndIsWrittenOnceItCan) {
    eng::storage::OpenDefaultInMemory();
    const std::filesystem::path file = dir_ / "prefs.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    std::filesystem::create_directories(file / "in_the_way");
    ASSERT_TRUE(OpenGameStore(dir_));
    EXPECT_TRUE(Log().Contains("progress cannot be saved"));
    ASSERT_TRUE(StartGame());
    Player().level = 7;
    Player().SaveData();
    AdvanceTime(2.0f);  // still in the way: it keeps trying
    std::filesystem::remove_all(file);
    AdvanceTime(2.0f);
    EXPECT_TRUE(Log().Contains("the store can be written again"));
    auto store = eng::storage::Store::Open(file.string());
    ASSERT_TRUE(store);
    EXPECT_NE(store->GetString("PlayerSaveData0").find("\"level\": 7"), std::string::npos);
}

// Progress on a card that was not there at the start (nothing could be read, so the game began
// afresh) must not be written over by that fresh game once the card is back.
TEST_F(StartupTest, AStoreThatCouldNotBeReadAtTheStartIsNotWrittenOverByTheFreshGame) {
    eng::storage::OpenDefaultInMemory();
    const std::filesystem::path file = dir_ / "prefs.db";
    {
        auto store = eng::storage::Store::Open(file.string());
        ASSERT_TRUE(store);
        PlayerSaveData stored;
        stored.level = 9;
        ASSERT_TRUE(store->SetString("PlayerSaveData0", stored.ToJsonText()));
        ASSERT_TRUE(store->Close());
    }
    const std::filesystem::path away = dir_ / "away.db";
    std::filesystem::rename(file, away);
    std::filesystem::create_directories(file / "in_the_way");
    ASSERT_TRUE(OpenGameStore(dir_));
    ASSERT_TRUE(StartGame());
    Player().level = 2;
    Player().SaveData();
    std::filesystem::remove_all(file);
    std::filesystem::rename(away, file);
    AdvanceTime(3.0f);
    EXPECT_TRUE(Log().Contains("holds progress this run never read"));
    EXPECT_TRUE(StoreRetry::Waiting()) << "what this run saves still cannot be kept";
    auto store = eng::storage::Store::Open(file.string());
    ASSERT_TRUE(store);
    EXPECT_NE(store->GetString("PlayerSaveData0").find("\"level\": 9"), std::string::npos);
}

// The player is told once, over the first page and in their language, that progress cannot
// be saved, and the notice goes when the store can be written again, whether they closed it
// or left it up.
struct StoreNoticeCase {
    int language;
    const char* title;
    bool playerCloses;
};

class StoreNoticeTest : public StartupTest, public ::testing::WithParamInterface<StoreNoticeCase> {
protected:
    static UITipsConfirmPage* Notice() {
        return dynamic_cast<UITipsConfirmPage*>(UIManager::instance().GetUI(UIConfig::GetId(UIConfig::UITipsConfirmPage)));
    }
    static std::string Label(const char* path) {
        return Notice()->GetGameObject()->FindChild(path)->GetComponent<eng::ui::Text>()->GetText();
    }
};

TEST_P(StoreNoticeTest, AStoreThatCannotBeWrittenIsToldOnceAndTheNoticeGoesWhenItCanBe) {
    const StoreNoticeCase& c = GetParam();
    eng::storage::OpenDefaultInMemory();
    const std::filesystem::path file = dir_ / "prefs.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    std::filesystem::create_directories(file / "in_the_way");
    ASSERT_TRUE(OpenGameStore(dir_));
    ASSERT_TRUE(eng::storage::Default().SetInt("language_id", c.language));
    ASSERT_TRUE(StartGame());
    EXPECT_FALSE(StoreNotice::Showing()) << "not over the start-up page";
    ASSERT_TRUE(StepUntil([] { return StoreNotice::Showing(); }, 120));
    EXPECT_EQ(Label("Panel/Name"), c.title);
    EXPECT_EQ(Label("Panel/Desc"), LanguageManager::GetLanguageTxt(StoreNotice::kBodyText));
    EXPECT_FALSE(Label("Panel/Desc").empty());
    if (c.playerCloses) {
        Notice()->OnCloseBtnClick();
        AdvanceTime(3.0f);  // still unwritable: told once is enough
        EXPECT_FALSE(StoreNotice::Showing());
    }
    EXPECT_EQ(Log().Count("the player is told progress cannot be saved"), 1);

    std::filesystem::remove_all(file);
    AdvanceTime(2.0f);
    EXPECT_TRUE(Log().Contains("the store can be written again"));
    EXPECT_FALSE(StoreNotice::Showing());
    EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId(UIConfig::UITipsConfirmPage)));
    EXPECT_EQ(Log().Count("the player is told progress cannot be saved"), 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreNoticeTest,
                         ::testing::Values(StoreNoticeCase{0, "无法保存进度", false},
                                           StoreNoticeCase{1, "無法保存進度", true},
                                           StoreNoticeCase{2, "Cannot save", false},
                                           StoreNoticeCase{3, "保存できません", true}));

TEST_F(StartupTest, ADayTurningDuringPlayIsAnnouncedOnce) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(newDays.count, 0);
    TimerUtil::SetServerTimeStamp(TimerUtil::GetTimeStamp(true) + 86400);
    AdvanceTime(3.5f);
    EXPECT_EQ(newDays.count, 1);
    EXPECT_EQ(Player().today_login_time, 0);
}

TEST_F(StartupTest, ADayStampMovingBackIsStoredWithoutANewDay) {
    ASSERT_TRUE(StartGame());
    // the clock ran a day ahead offline, then the server time corrected it
    TimerUtil::SetServerTimeStamp(TimerUtil::GetTimeStamp(true) + 86400);
    AdvanceTime(1.5f);
    ASSERT_EQ(newDays.count, 1);
    Player().today_login_time = 4;
    TimerUtil::SetServerTimeStamp(TimerUtil::GetTimeStamp(true));
    AdvanceTime(1.5f);
    EXPECT_EQ(newDays.count, 1);
    EXPECT_EQ(Player().dailyZeroTimeStamp, TimerUtil::GetServerDateZeroStamp());
    EXPECT_EQ(Player().today_login_time, 4);
    EXPECT_TRUE(Log().Contains("no new day"));
}

// Reads one key of the store file from another process while this one keeps it open.
std::string ReadInAnotherProcess(const std::filesystem::path& file, const std::string& key) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                sqlite3_finalize(st);
            }
            sqlite3_close(db);
        }
        [[maybe_unused]] auto n = ::write(pipeFds[1], value.data(), value.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

TEST_F(StartupTest, LosingFocusOrQuittingWritesEveryRecordBeforeReturning) {
    ASSERT_TRUE(StartGame());
    Player().level = 17;
    DataSaveManager::instance().GetData<PassData>()->Theme = 3;
    eng::SendApplicationFocus(false);
    EXPECT_THAT(ReadInAnotherProcess(dir_ / "prefs.db", "PlayerSaveData0"), ::testing::HasSubstr("\"level\": 17"));
    EXPECT_THAT(ReadInAnotherProcess(dir_ / "prefs.db", "PassData0"), ::testing::HasSubstr("\"Theme\": 3"));
    Player().level = 18;
    eng::SendApplicationQuit();
    EXPECT_THAT(ReadInAnotherProcess(dir_ / "prefs.db", "PlayerSaveData0"), ::testing::HasSubstr("\"level\": 18"));
}

}  // namespace
}  // namespace Orvane
