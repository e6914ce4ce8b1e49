#include <gtest/gtest.h>

#include "data/save/save_crash_drill.h"
#include "data/save/test_files.h"
#include "engine/testing/app_fixture.h"

namespace {

class SaveCrash : public eng::testing::AppFixture {};

TEST_F(SaveCrash, KilledWriterNeverLeavesATornOrLostRecord) {
    save_test::TempDir dir;
    SaveCrashDrillOptions options;
    options.path = dir.File("crash.db");
    options.kills = 200;
    options.sampleContents = false;  // fresh records keep the 200 kills within a second or two
    options.seed = 20261227;
    const SaveCrashDrillResult result = SaveCrashDrill::Run(options);
    EXPECT_TRUE(result.ok()) << result.failure;
    EXPECT_EQ(result.kills, 200);
    // most kills must land while the child is writing, or the drill proves little
    EXPECT_GT(result.killsAfterASave, result.kills / 2);
}

TEST_F(SaveCrash, AKillAtEveryWriteAndSyncOfACommitLeavesAllItsRecordsOrNone) {
    save_test::TempDir dir;
    const CommitSweepResult result = SaveCrashDrill::SweepCommit(dir.File("commit.db"));
    EXPECT_TRUE(result.ok()) << result.failure;
    // a commit on a fresh file writes and syncs the database, its -wal and the checkpoint
    EXPECT_GE(result.writeKills, 3);
    EXPECT_GE(result.syncKills, 2);
}

// A commit the full disk refused waits in the queue; when room comes back the queue's flush
// must still write its records together, or a kill between two of them tears the grant
// from its mark.
TEST_F(SaveCrash, AKillWhileTheQueueWritesARefusedCommitLeavesAllItsRecordsOrNone) {
    save_test::TempDir dir;
    const CommitSweepResult result =
        SaveCrashDrill::SweepCommit(dir.File("refused.db"), CommitDrill::RefusedThenQueued);
    EXPECT_TRUE(result.ok()) << result.failure;
    EXPECT_GE(result.syncKills, 2);
}

// A commit holding a record whose unreadable old text there is no room to keep aside: its
// end must write none of its records, and the queue's flush, once there is room, all of them
// after keeping that text, whatever write or sync a kill stops it at.
TEST_F(SaveCrash, AKillAnywhereInACommitHeldForAnUnkeptTextLeavesAllItsRecordsOrNone) {
    save_test::TempDir dir;
    const CommitSweepResult result = SaveCrashDrill::SweepCommit(dir.File("held.db"), CommitDrill::HeldThenKept);
    EXPECT_TRUE(result.ok()) << result.failure;
    EXPECT_GE(result.writeKills, 3);
    EXPECT_GE(result.syncKills, 2);
}

}  // namespace
