#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "data/startup/system_unlock_testing.h"
#include "engine/core/log.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "events/seasonal/easter/easter_install.h"
#include "events/seasonal/easter/easter_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_driver_builder.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;

// What the store holds of an Easter win: the level to play next and the eggs.
struct Held {
    int easterLevel = 0;
    int eggs = 0;
    int stars = 0;
};

// Easter level 1 (1 egg and 10 stars) won while the process may die
// at any sync, then the game started again on what the store kept: the level is passed
// exactly when its rewards were paid, and replaying it cannot pay them twice.
class EasterWinCrashTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "easter_win_crash_XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // In a child: the game on the store at `path` inside the Easter window, running `body`,
    // killed just before sync `killAt` of it (0: never). True when it was killed.
    bool InChild(const std::string& path, std::int64_t killAt, const std::function<void()>& body) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            eng::testing::FreshWorld();
            eng::log::SetStderr(false);
            setenv("TZ", "CST-8", 1);
            eng::calendar::ReloadTimeZone();
            eng::clock::SetFakeSeconds(static_cast<double>(easter_testing::Local("2025-04-12 12:00:00")));
            eng::storage::crash::Install();
            if (!eng::storage::OpenDefault(path)) _exit(3);
            DataSaveManager::instance().LoadData();
            easter_testing::Tables();
            TeskConfig::data().EASTER_TIME = easter_testing::kWindow;
            DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
            const auto installed = InstallFixtureLevels(FixtureLevels());
            for (SystemUnlockType type : {SystemUnlockType::Pig, SystemUnlockType::WinningStreak,
                                          SystemUnlockType::StreakActivity}) {
                testing::SetUnlocked(type, true);
            }
            InstallEaster();
            if (!Boot([] {
                    ItemController::instance().Init();
                    LevelController::instance().Init();
                    EasterActController::instance().Init();
                })) {
                _exit(4);
            }
            eng::storage::crash::KillAt(eng::storage::crash::Op::Sync, killAt);
            body();
            StepFrames(2);
            PrefsDataService::UpdateAll();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return false;
    }

    static Held Read(const std::string& path) {
        eng::testing::FreshWorld();
        EXPECT_TRUE(eng::storage::OpenDefault(path));
        DataSaveManager::instance().LoadData();
        Held held;
        held.easterLevel = DataSaveManager::instance().GetData<EasterActData>()->easterLevel;
        const auto& items = DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic;
        if (const auto it = items.find("1300"); it != items.end()) held.eggs = it->second;
        if (const auto it = items.find("1"); it != items.end()) held.stars = it->second;
        eng::storage::OpenDefaultInMemory();
        eng::testing::FreshWorld();
        return held;
    }

    // Plays the Easter level the record names and wins it.
    void WinEasterLevel() {
        LevelController::instance().EasterLevelStart();
        StepFrames(2);
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_EasterLevelWin);
    }

    std::string folder_;
};

TEST_F(EasterWinCrashTest, AKillAfterAnEasterWinNeverPaysTheLevelTwice) {
    const std::string before = folder_ + "/before.db";
    ASSERT_FALSE(InChild(before, 0, [] {}));
    const Held start = Read(before);
    ASSERT_EQ(start.easterLevel, 1);
    int kills = 0;
    for (std::int64_t at = 1; at < 200; ++at) {
        const std::string path = folder_ + "/kill" + std::to_string(at) + ".db";
        fs::copy_file(before, path, fs::copy_options::overwrite_existing);
        const bool killed = InChild(path, at, [this] { WinEasterLevel(); });
        const Held left = Read(path);
        const bool paid = left.eggs > start.eggs;
        EXPECT_EQ(left.easterLevel, paid ? 2 : 1) << "killed before sync " << at;
        // the next start, and the player goes for level 1 again if the game let them
        ASSERT_FALSE(InChild(path, 0, [this] {
            if (EasterActController::instance().GetLevelItemInfo(1).current) WinEasterLevel();
        }));
        const Held after = Read(path);
        EXPECT_EQ(after.easterLevel, 2) << "killed before sync " << at;
        EXPECT_EQ(after.eggs - start.eggs, 1) << "paid once, killed before sync " << at;
        EXPECT_EQ(after.stars - start.stars, 10) << "paid once, killed before sync " << at;
        fs::remove(path);
        if (!killed) break;
        ++kills;
    }
    EXPECT_GE(kills, 1) << "the sweep must land inside the win's writes";
}

}  // namespace
}  // namespace Orvane
