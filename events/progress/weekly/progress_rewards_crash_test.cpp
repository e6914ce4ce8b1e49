/*
 * Checks that rewards and the mark saying they were paid reach the store together, by killing the
 * game at one sync after another. For each grant a child process writes the starting records once;
 * then every round copies that store, runs the grant in a child that dies before a chosen sync,
 * and reads what is left. A second child restarts the game on the same store, and the reward must
 * then be there exactly once. The sweep ends with the first run that finishes without being
 * killed. Processes share nothing but the store file, so each must load the tables for itself.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/crash_child.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "data/startup/system_unlock.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "events/progress/race/race_controller.h"
#include "events/progress/weekly/weekly_task_controller.h"
#include "events/progress/weekly/weekly_test_world.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1'710'036'000.0;  // Sunday 2024-03-10 10:00 at UTC+8

// Its 300 of item 1 is the star count the race case expects; the 2 of item 3 are not checked.
constexpr char kRaceRewards[] = R"({"game_racereward":[{"id":1,"BoxId":6,"RewardType":[1,3],"RewardAmount":[300,2]}]})";

// What the store holds of one grant: how many stars, and whether its mark is set.
struct Held {
    int stars = 0;
    bool marked = false;
};

// A grant that may die at any sync: the store must then hold the rewards with their mark or
// neither, and the game started again on it grants them exactly once.
struct Grant {
    const char* name;
    std::function<void()> before;  // the records before, written to the store
    std::function<void()> act;     // the grant, or what leads to it (start-up, a claim)
    std::function<void()> again;   // what a restart does
    std::function<bool()> marked;  // the grant's mark in the records
    int stars;                     // the grant's stars
};

// Tables live in memory and not in the store, so both the children and the reading side of the
// test call this after loading the records.
void Tables() {
    using namespace GameConfig;
    ConfigData::game_weeklytasknew = BuildReader<Game_WeeklyTaskNewCfgReader>(weekly_testing::kTasks);
    ConfigData::game_weeklytaskreward = BuildReader<Game_WeeklyTaskRewardCfgReader>(weekly_testing::kStages);
    ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(weekly_testing::kItems);
    ConfigData::game_racereward = BuildReader<Game_RaceRewardCfgReader>(kRaceRewards);
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::WeeklyTask)] = 1;
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::Race)] = 1;
}

WeeklyTaskSaveData& Weekly() { return *DataSaveManager::instance().GetData<WeeklyTaskSaveData>(); }
RaceSaveData& Race() { return *DataSaveManager::instance().GetData<RaceSaveData>(); }

// The cases differ in how a restart avoids paying twice: the race asks CheckRaceComplete first,
// the box stage repeats its claim and relies on the controller to refuse it, and the week's end
// depends on Init alone.
const Grant kGrants[] = {
    {"the race result",
     [] {
         // The player is the only racer, already complete and ranked first, so the result can be
         // paid at once.
         RaceSaveData& r = Race();
         r.isJoin = true;
         r.lastTimeStamp = static_cast<std::int64_t>(kNow) + 3600;
         RaceUserInfo own;
         own.isOwn = true;
         own.id = 1;
         own.rank = 1;
         own.passLevel = 4;
         own.isComplete = true;
         r.raceUserInfos = {own};
     },
     [] { RaceController::instance().OnRaceComplete(nullptr); },
     [] {
         if (RaceController::instance().CheckRaceComplete()) RaceController::instance().OnRaceComplete(nullptr);
     },
     [] { return Race().isComplete; }, 300},
    {"a box stage claimed",
     [] {
         // The week ends a day after the fake time, so Init has no week to close and the claim is
         // the only payment.
         WeeklyTaskSaveData& w = Weekly();
         w.round = 1;
         w.isUseNewCfg = true;
         w.weeklyZeroStampEnd = static_cast<std::int64_t>(kNow) + 86400;
         w.boxProgress = 60;
     },
     [] {
         WeeklyTaskController::instance().Init();
         WeeklyTaskController::instance().CollectBoxStage(2);
     },
     [] {
         WeeklyTaskController::instance().Init();
         WeeklyTaskController::instance().CollectBoxStage(2);
     },
     [] { return WeeklyTaskController::instance().IsBoxStageCollect(2); }, 100},
    {"a full stage paid at the week's end",
     [] {
         // The week ended a minute before the fake time, so Init has to close it. Stage 1 is
         // already collected, which leaves stage 2 as the one to pay; the mark is therefore round
         // 2 with exactly stage 2 in the cache list.
         WeeklyTaskSaveData& w = Weekly();
         w.round = 1;
         w.isUseNewCfg = true;
         w.weeklyZeroStampEnd = static_cast<std::int64_t>(kNow) - 60;
         w.boxProgress = 70;
         w.boxCollectList = {1};
     },
     [] { WeeklyTaskController::instance().Init(); },
     [] { WeeklyTaskController::instance().Init(); },
     [] { return Weekly().round == 2 && Weekly().boxCollectCacheList == std::vector<int>{2}; }, 100},
};

class ProgressRewardsCrashTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // mkdtemp fills in the X characters in place, so it needs a writable string. The unique
        // folder keeps runs side by side apart.
        std::string pattern = (fs::temp_directory_path() / "progress_rewards_crash_XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot break the teardown.
        fs::remove_all(folder_, ec);
    }

    // In a child: the game on the store at `path`, running `body`, killed just before sync
    // `killAt` of it (0: never). True when it was killed.
    static bool InChild(const std::string& path, std::int64_t killAt, const std::function<void()>& body) {
        const crash_child::ChildEnd end = crash_child::Run([&] {
            // Clock and time zone are set before the records load, so code that reads the time
            // sees the same moment in every run. In POSIX notation CST-8 means eight hours ahead
            // of UTC.
            eng::clock::SetFakeSeconds(kNow);
            setenv("TZ", "CST-8", 1);
            eng::storage::crash::Install();
            if (!eng::storage::OpenDefault(path)) _exit(3);
            DataSaveManager::instance().LoadData();
            Tables();
            ItemController::instance().Init();
            // Armed only after loading and Init, so their syncs are not counted. The final
            // UpdateAll falls inside the counted stretch along with the body.
            eng::storage::crash::KillAt(eng::storage::crash::Op::Sync, killAt);
            body();
            PrefsDataService::UpdateAll();
        });
        EXPECT_TRUE(end.Ok()) << "status " << end.status;
        return end.killed;
    }

    // What the store at `path` holds, read in this process.
    static Held Read(const std::string& path, const Grant& grant) {
        // The fresh world drops records left from an earlier read, so the result comes from the
        // file alone. Switching to the in-memory store afterwards lets go of the file before the
        // next child uses it or the test deletes it.
        eng::testing::FreshWorld();
        EXPECT_TRUE(eng::storage::OpenDefault(path));
        DataSaveManager::instance().LoadData();
        Tables();
        Held held;
        const auto& items = DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic;
        // An item missing from the dictionary counts as 0 stars, the expected state when the grant
        // was undone.
        if (const auto it = items.find("1"); it != items.end()) held.stars = it->second;
        held.marked = grant.marked();
        eng::storage::OpenDefaultInMemory();
        eng::testing::FreshWorld();
        return held;
    }

    std::string folder_;
};

TEST_F(ProgressRewardsCrashTest, AKillAtAnySyncOfAGrantLeavesItWholeOrUndoneAndARestartPaysItOnce) {
    for (const Grant& grant : kGrants) {
        SCOPED_TRACE(grant.name);
        const std::string before = folder_ + "/before.db";
        // The name is reused for every grant, and an old file would carry the previous grant's
        // records into this one.
        fs::remove(before);
        ASSERT_FALSE(InChild(before, 0, [&grant] {
            grant.before();
            DataSaveManager::instance().SaveData();
        }));
        int kills = 0;
        // The limit only guards against a sweep that never ends. If a grant made three syncs,
        // rounds 1 to 3 would be killed, round 4 would run through, and kills would be 3.
        for (std::int64_t at = 1; at < 200; ++at) {
            const std::string path = folder_ + "/kill" + std::to_string(at) + ".db";
            fs::copy_file(before, path, fs::copy_options::overwrite_existing);
            const bool killed = InChild(path, at, grant.act);
            const Held left = Read(path, grant);
            // Stars without the mark would be paid again on restart; a mark without stars would
            // lose them. Both fail here.
            EXPECT_EQ(left.stars, left.marked ? grant.stars : 0) << "killed before sync " << at;
            ASSERT_FALSE(InChild(path, 0, grant.again));
            const Held after = Read(path, grant);
            EXPECT_TRUE(after.marked) << "after sync " << at;
            EXPECT_EQ(after.stars, grant.stars) << "paid once, killed before sync " << at;
            fs::remove(path);
            // Placed after the checks, so the run that was not killed is held to the same result.
            if (!killed) break;
            ++kills;
        }
        EXPECT_GE(kills, 1) << "the sweep must land inside the grant's writes";
    }
}

}  // namespace
}  // namespace Orvane
