/*
 * Checks that pass steps which write to the store survive a process dying between commits. Each
 * drill prepares a store in a child process, then runs its step in further children, each killed
 * before a later commit than the last. After every kill the parent opens that store and checks
 * what was left, runs the step again in a new child without a kill, and checks the final records.
 * Processes share their state only through the database file, so whatever was not committed is
 * lost, as in a real crash.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "data/items/item_controller.h"
#include "data/save/crash_child.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "engine/loop/loop.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "engine/testing/worlds/worlds.h"
#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_test_world.h"
#include "framework/time/timer_util.h"

namespace Orvane {
namespace {

namespace fs = std::filesystem;
using namespace pass_testing;

PassData& Record() { return *DataSaveManager::instance().GetData<PassData>(); }
::PassProgress& Entry(int level) { return Record().ProgressDic[PassController::GetProgressKey(1, level)]; }
int Stars() { return ItemController::instance().GetItemCount(1); }

// Runs `body` in the game on the store at `path` until its animations are over.
void RunGame(const std::string& path, const std::function<void(eng::testing::AppFixture&)>& body,
             eng::testing::AppFixture& app) {
    // The order matters: the clocks are set before anything reads the time, the store is open
    // before LoadData reads it, and records and tables are loaded before the controllers
    // initialise from them.
    eng::clock::SetFakeSeconds(static_cast<double>(kNewYear));
    Quenra::UI::Util::TimerUtil::SetServerTimeStamp(kNewYear);
    // Ends the process at once with code 3, without running exit handlers or static destructors.
    if (!eng::storage::OpenDefault(path)) _exit(3);
    DataSaveManager::instance().LoadData();
    LoadTables();
    DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
    ItemController::instance().Init();
    PassController::instance().openPage = [](const std::string&, std::any, std::function<void()>) {};
    PassController::instance().Init();
    body(app);
}

// One step that writes: a kill before any of its commits leaves records from which a
// restart that does it again ends where an unbroken run ends.
struct Drill {
    const char* name;
    std::function<void()> before;                          // the records before
    std::function<void(eng::testing::AppFixture&)> act;    // the step, and its restart
    std::function<void()> checkLeft;                       // what a kill may leave
    std::function<void()> checkEnd;                        // after the restart
};

// Serves as both the step and its restart: once all points are applied, running it again finds
// nothing staged and changes no row. The frame limit, about 33 seconds of game time, ends the loop
// even if the animation does not.
void ApplyPoints(eng::testing::AppFixture&) {
    FakeTrack track(0.2f);
    auto task = PassController::instance().CostStagintProgress(track);
    for (int frame = 0; frame < 2000 && PassController::instance().IsCosting(); ++frame) eng::loop::Step(1.0f / 60.0f);
}

const Drill kDrills[] = {
    {"staged points over two level-ups",
     [] {
         PassController::instance().ActivatePassEvent();
         Record().SetStagingProgress(8);  // rows of 3 and 4, then one on the row of 2
         Record().SaveData();
     },
     ApplyPoints,
     [] {
         // Points may sit on a row or still be staged, but their sum has to stay 8: for example 3
         // on row 1 with 5 waiting. A lower sum would mean lost points, a higher one points that a
         // restart applies twice.
         const int applied = Entry(1).RateProgress + Entry(2).RateProgress + Entry(3).RateProgress;
         EXPECT_EQ(applied + Record().StagingProgress(), 8) << "each point lands once";
         // The level has to agree with the finished rows: with row 1 finished and row 2 not, it is
         // 2.
         EXPECT_EQ(Record().Level, 1 + static_cast<int>(Entry(1).IsFinish) + static_cast<int>(Entry(2).IsFinish));
     },
     [] {
         EXPECT_EQ(Record().Level, 3);
         EXPECT_EQ(Entry(3).RateProgress, 1);
         EXPECT_EQ(Record().StagingProgress(), 0);
     }},
    {"a claim of the free track",
     [] {
         PassController::instance().ActivatePassEvent();
         for (int level : {1, 2}) {
             Entry(level).IsFinish = true;
             // Gives 3 and 4, the full rates of rows 1 and 2, so both look as if they had been
             // filled by play.
             Entry(level).RateProgress = level + 2;
         }
         Record().Level = 3;
         Record().SaveData();
     },
     [](eng::testing::AppFixture&) { PassController::instance().GetAllReward(nullptr, true); },
     [] {
         // Rows 0 and 2 must carry the same mark, and the stars must match it: all of 5+10+20 or
         // none. Items without marks could be claimed again, and marks without items would lose
         // the reward.
         const bool marked = Entry(0).IsNGetReward;
         EXPECT_EQ(marked, Entry(2).IsNGetReward);
         EXPECT_EQ(Stars(), marked ? 35 : 0) << "the items and their claim marks together";
     },
     [] {
         EXPECT_TRUE(Entry(0).IsNGetReward && Entry(1).IsNGetReward && Entry(2).IsNGetReward);
         EXPECT_EQ(Stars(), 35) << "claimed once";
     }},
};

class PassCrashTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in
        // them.
        std::string pattern = (fs::temp_directory_path() / "pass_crash_XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        setenv("TZ", "CST-8", 1);
    }
    void TearDown() override {
        // The observer goes first, so that commits made while the fixture shuts down are not
        // reported to it.
        eng::storage::crash::ObserveCommits(nullptr);
        AppFixture::TearDown();
        eng::clock::ClearFake();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // In a child: the game on `path` doing `body`, killed just before commit `killAt` (0:
    // never). True when it was killed.
    bool InChild(const std::string& path, std::int64_t killAt, const std::function<void(AppFixture&)>& body) {
        const crash_child::ChildEnd end = crash_child::Run([&] {
            RunGame(path, [&](AppFixture& app) {
                // The kill is armed and the observer installed only after the game has loaded, so
                // commit 1 is the first one made by the body. UpdateAll runs while still observed,
                // so the commits it makes are part of the sweep.
                crash_child::KillAtEvent(killAt);
                eng::storage::crash::ObserveCommits(crash_child::Event);
                body(app);
                PrefsDataService::UpdateAll();
            }, *this);
        });
        EXPECT_TRUE(end.Ok()) << "status " << end.status;
        return end.killed;
    }

    // Reads the store at `path` in this process and runs `check` on it.
    void Inspect(const std::string& path, const std::function<void()>& check) {
        // Drops the state held in memory, so the check sees only what the file gives back.
        // Afterwards the default store moves to memory, which lets go of the file before it is
        // used by the next child or removed.
        eng::testing::FreshWorld();
        RunGame(path, [](AppFixture&) {}, *this);
        check();
        eng::storage::OpenDefaultInMemory();
        eng::testing::FreshWorld();
    }

    std::string folder_;
};

TEST_F(PassCrashTest, AKillBeforeAnyCommitOfAStepLeavesItWholeOrUndoneAndARestartFinishesItOnce) {
    for (const Drill& drill : kDrills) {
        SCOPED_TRACE(drill.name);
        const std::string before = folder_ + "/before.db";
        // Both drills use the same folder, so the second must not start from the first one's
        // records.
        fs::remove(before);
        ASSERT_FALSE(InChild(before, 0, [&drill](AppFixture&) { drill.before(); }));
        int kills = 0;
        // The kill moves one commit later each round. A step with five commits is killed in rounds
        // 1 to 5 and runs through in round 6, which ends the sweep after its records have been
        // checked as well. The 200 is only an upper bound.
        for (std::int64_t at = 1; at < 200; ++at) {
            SCOPED_TRACE("killed before commit " + std::to_string(at));
            const std::string path = folder_ + "/kill" + std::to_string(at) + ".db";
            // Every round starts from the same prepared records, not from those the previous round
            // changed.
            fs::copy_file(before, path, fs::copy_options::overwrite_existing);
            const bool killed = InChild(path, at, drill.act);
            Inspect(path, drill.checkLeft);
            ASSERT_FALSE(InChild(path, 0, drill.act));
            Inspect(path, drill.checkEnd);
            // SQLite keeps its write-ahead log and shared-memory index beside the database under
            // these suffixes.
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
            if (HasFailure() || !killed) break;
            ++kills;
        }
        EXPECT_GE(kills, 1) << "the sweep must land inside the step's writes";
    }
}

}  // namespace
}  // namespace Orvane
