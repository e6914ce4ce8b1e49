#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/crash_child.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "data/save/save_commit.h"
#include "data/startup/system_unlock.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "events/seasonal/streak/streak_activity_controller.h"
#include "events/seasonal/streak/streak_test_world.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1'710'208'800.0;  // Tuesday 2024-03-12 10:00 at UTC+8

void Tables() {
    using namespace GameConfig;
    ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(streak_testing::kItems);
    ConfigData::game_const = BuildReader<Game_ConstCfgReader>(streak_testing::kConst);
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::StreakActivity)] = 1;
}

StreakActivityController& Act() { return StreakActivityController::instance(); }
StreakActivitySaveData& RunRecord() { return *DataSaveManager::instance().GetData<StreakActivitySaveData>(); }

// What the store holds: the reward's stars, the run's completion and its count.
struct Held {
    int stars = 0;
    bool complete = false;
    int count = 0;
};

// The seventh win from its booking to the end of the run page's step: a process killed at any
// sync of it holds the reward exactly when it holds the run's completion, and the game started
// again on that store ends with the reward paid once.
class StreakRewardCrashTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "streak_reward_crash_XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // In a child: the game on the store at `path` after its start-up, running `body`, killed
    // just before sync `killAt` of it (0: never). True when it was killed.
    static bool InChild(const std::string& path, std::int64_t killAt, const std::function<void()>& body) {
        const crash_child::ChildEnd end = crash_child::Run([&] {
            eng::clock::SetFakeSeconds(kNow);
            setenv("TZ", "CST-8", 1);
            eng::storage::crash::Install();
            if (!eng::storage::OpenDefault(path)) _exit(3);
            DataSaveManager::instance().LoadData();
            Tables();
            ItemController::instance().Init();
            Act().Init();
            eng::storage::crash::KillAt(eng::storage::crash::Op::Sync, killAt);
            body();
            PrefsDataService::UpdateAll();
        });
        EXPECT_TRUE(end.Ok()) << "status " << end.status;
        return end.killed;
    }

    static Held Read(const std::string& path) {
        eng::testing::FreshWorld();
        EXPECT_TRUE(eng::storage::OpenDefault(path));
        DataSaveManager::instance().LoadData();
        Held held;
        const auto& items = DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic;
        if (const auto it = items.find("1"); it != items.end()) held.stars = it->second;
        held.complete = RunRecord().isComplete;
        held.count = RunRecord().StreakCnt;
        eng::storage::OpenDefaultInMemory();
        eng::testing::FreshWorld();
        return held;
    }

    std::string folder_;
};

TEST_F(StreakRewardCrashTest, AKillAtAnyPointOfTheSeventhWinLeavesTheRewardWithTheRunsCompletion) {
    const std::string before = folder_ + "/before.db";
    ASSERT_FALSE(InChild(before, 0, [] {
        Act().JoinActivity();
        RunRecord().StreakCnt = 6;
        RunRecord().IsNeedShowSuccess = true;
        RunRecord().SaveData();
    }));
    const auto seventhWin = [] {
        {
            SaveCommit commit("LevelWin");
            Act().AddStreak();
            commit.End();
        }
        // the run page: its step-up starts, moves 0.8 s and ends in the reward page
        Act().UpdateShowDataVal(StreakActOpenType::ShowSuccess);
        Act().OnStreakComplete();
    };
    int kills = 0;
    for (std::int64_t at = 1; at < 100; ++at) {
        const std::string path = folder_ + "/kill" + std::to_string(at) + ".db";
        fs::copy_file(before, path, fs::copy_options::overwrite_existing);
        const bool killed = InChild(path, at, seventhWin);
        const Held left = Read(path);
        EXPECT_EQ(left.stars, left.complete ? 300 : 0) << "killed before sync " << at;
        EXPECT_EQ(left.complete, left.count == 7) << "killed before sync " << at;
        // the next start; a win lost with the process is played again
        ASSERT_FALSE(InChild(path, 0, [] {
            if (RunRecord().StreakCnt == 6) {
                SaveCommit commit("LevelWin");
                Act().AddStreak();
                commit.End();
            }
        }));
        const Held after = Read(path);
        EXPECT_TRUE(after.complete) << "after sync " << at;
        EXPECT_EQ(after.stars, 300) << "paid once, killed before sync " << at;
        fs::remove(path);
        if (!killed) break;
        ++kills;
    }
    EXPECT_GE(kills, 1) << "the sweep must land inside the win's writes";
}

}  // namespace
}  // namespace Orvane
