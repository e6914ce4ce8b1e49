#include "events/seasonal/streak/streak_activity_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/save_commit.h"
#include "events/seasonal/streak/streak_test_world.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_page_vo.h"

namespace Orvane {
namespace {

using namespace streak_testing;
using Ev = GameGlobalEventConfig;

constexpr const char* kUtc = "UTC0";
constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

class StreakActivityTest : public StreakWorld {
protected:
    void SetUp() override {
        StreakWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        Player().total_login_day = 3;
    }
    static StreakActivityController& Act() { return StreakActivityController::instance(); }
    static StreakActivitySaveData& Record() { return *DataSaveManager::instance().GetData<StreakActivitySaveData>(); }
    // A start-up at that moment.
    static void StartAt(const char* moment) {
        At(moment);
        Act().Init();
    }
    // Won normal levels, each booked as the level flow books it.
    void Win(int n) {
        for (int i = 0; i < n; ++i) {
            SaveCommit commit("LevelWin");
            Act().AddStreak();
            commit.End();
        }
    }
    void Lose() {
        LevelController::instance().SetCurLevelTypeForTest(LevelType::Normal);
        Publish(Ev::EventId_Game_LevelExit, LevelExitType::Fail);
    }
};

// Tuesday 00:00 to Thursday 00:00 of the local calendar, in every zone.
TEST_F(StreakActivityTest, TheJoinWindowRunsFromTuesdayMidnightToThursdayMidnight) {
    struct Case {
        const char* zone;
        const char* now;
        bool open;
    };
    const Case cases[] = {
        {kUtc, "2024-03-11 23:59:59 +00:00", false},     {kUtc, "2024-03-12 00:00:00 +00:00", true},
        {kUtc, "2024-03-13 23:59:59 +00:00", true},      {kUtc, "2024-03-14 00:00:00 +00:00", false},
        {kShanghai, "2024-03-12 00:00:00 +08:00", true}, {kShanghai, "2024-03-14 00:00:01 +08:00", false},
        {kBogota, "2024-03-11 23:00:00 -05:00", false},  {kBogota, "2024-03-13 23:30:00 -05:00", true},
        // the week after the clocks went forward
        {kNewYork, "2024-03-12 00:00:00 -04:00", true},  {kNewYork, "2024-03-13 23:59:59 -04:00", true},
        {kNewYork, "2024-03-14 00:00:00 -04:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        InZone(c.zone);
        Record() = StreakActivitySaveData{};
        StartAt(c.now);
        EXPECT_EQ(Act().IsShowStreakActivityEnter(), c.open);
        EXPECT_EQ(Act().IsCanJoin(), Stamp(c.now) <= Act().EndJoinTimeStamp());
    }
}

// Joined on a window day the run lasts while the window does, whatever its own 24 hours say;
// on the day after the window it lasts its 24 hours.
TEST_F(StreakActivityTest, ARunJoinedOnWednesdayEveningGoesOnIntoThursdayForItsFullDay) {
    for (const char* zone : {kUtc, kShanghai, kBogota}) {
        SCOPED_TRACE(zone);
        InZone(zone);
        Record() = StreakActivitySaveData{};
        const std::string day = std::string(" ") + (zone == kUtc ? "+00:00" : zone == kShanghai ? "+08:00" : "-05:00");
        StartAt(("2024-03-13 23:00:00" + day).c_str());
        Act().JoinActivity();
        EXPECT_EQ(Act().EndActTime(), Stamp(("2024-03-14 23:00:00" + day).c_str()));
        At(("2024-03-14 22:59:59" + day).c_str());
        EXPECT_TRUE(Act().InInActivity());
        At(("2024-03-14 23:00:01" + day).c_str());
        EXPECT_FALSE(Act().IsShowStreakActivityEnter());
    }
    // joined on Tuesday: on Wednesday, past its 24 hours, the window still holds it live
    InZone(kShanghai);
    Record() = StreakActivitySaveData{};
    StartAt("2024-03-12 01:00:00 +08:00");
    Act().JoinActivity();
    Win(2);
    At("2024-03-13 12:00:00 +08:00");
    EXPECT_TRUE(Act().InInActivity());
    // the next start-up on Wednesday settles it as broken and shows the fall without countdown
    Act().Init();
    EXPECT_FALSE(Act().IsJoin());
    EXPECT_TRUE(Act().IsInterrupt());
    EXPECT_EQ(Act().LastStreakCnt(), 2);
    EXPECT_TRUE(Act().IsNeedShowFail());
    EXPECT_EQ(Sent("Event_jungle_fail", "win_levels"), std::vector<int>{2});
}

TEST_F(StreakActivityTest, ALossBreaksARunOnlyAfterItsFirstWin) {
    StartAt("2024-03-12 10:00:00 +08:00");
    Act().JoinActivity();
    Lose();
    EXPECT_TRUE(Act().IsJoin()) << "a loss before the first win";
    Win(3);
    LevelController::instance().SetCurLevelTypeForTest(LevelType::Build);
    Publish(Ev::EventId_Game_LevelExit, LevelExitType::Fail);
    EXPECT_TRUE(Act().IsJoin()) << "a lost home-building level";
    Publish(Ev::EventId_Game_LevelExit, LevelExitType::Exit);
    Lose();
    EXPECT_FALSE(Act().IsJoin());
    EXPECT_TRUE(Act().IsInterrupt());
    EXPECT_EQ(Act().LastStreakCnt(), 3);
    EXPECT_EQ(Act().StreakCnt(), 0);
    EXPECT_EQ(Sent("Event_jungle_fail", "win_levels"), std::vector<int>{3});
    // a broken run may be followed by a new one in the window
    Act().JoinActivity();
    EXPECT_TRUE(Act().InInActivity());
}

// The app dies while the revive offer of a level is open: the run breaks at the next start.
TEST_F(StreakActivityTest, AKillOnTheReviveOfferBreaksTheRunAtTheNextStart) {
    StartAt("2024-03-12 10:00:00 +08:00");
    Act().JoinActivity();
    Win(1);
    Act().UpdateFailSign(true);
    LevelController::instance().SetCurLevelTypeForTest(LevelType::Normal);
    Act().Init();
    EXPECT_FALSE(Act().IsJoin());
    EXPECT_EQ(Act().LastStreakCnt(), 1);
    EXPECT_FALSE(Record().isFailSign);
}

TEST_F(StreakActivityTest, AnEighthWinIsIgnoredAndWinsAfterTheRunsEndCountUntilTheNextStart) {
    StartAt("2024-03-13 23:00:00 +08:00");
    Act().JoinActivity();
    Win(3);
    At("2024-03-15 09:00:00 +08:00");  // Friday, the run over
    Win(4);
    EXPECT_TRUE(Act().IsComplete()) << "counted while the run is still joined";
    const int stars = Stars();
    Win(1);
    EXPECT_EQ(Act().StreakCnt(), 7);
    EXPECT_EQ(Stars(), stars);
}

// The reward comes with the seventh win, before any page; the run page's step-up only shows
// it, and the lobby shows that step-up though the completed run's entrance is gone.
TEST_F(StreakActivityTest, TheSeventhWinGrantsTheRewardInItsOwnCommitAndThePageOnlyShowsIt) {
    StartAt("2024-03-12 10:00:00 +08:00");
    Act().JoinActivity();
    Win(6);
    EXPECT_EQ(Stars(), 0);
    Win(1);
    EXPECT_TRUE(Act().IsComplete());
    EXPECT_EQ(Stars(), 300);
    EXPECT_EQ(ItemController::instance().GetItemCount(3), 2);
    EXPECT_EQ(Sent("Event_jungle_finish", "none").size(), 1u);
    EXPECT_FALSE(Act().IsShowStreakActivityEnter());
    EXPECT_TRUE(Act().IsNeedShowSuccess());
    Act().UpdateShowDataVal(StreakActOpenType::ShowSuccess);
    Act().OnStreakComplete();
    Act().OnStreakComplete();
    EXPECT_EQ(Stars(), 300) << "the page's end grants nothing more";
}

// The run's day (and the window) ends before the player sees the seventh step: the next
// start resets the run, and the reward stays with the player.
TEST_F(StreakActivityTest, ARunThatEndsBeforeItsDisplayKeepsItsReward) {
    StartAt("2024-03-13 20:00:00 +08:00");
    Act().JoinActivity();
    Win(7);
    StartAt("2024-03-15 09:00:00 +08:00");
    EXPECT_FALSE(Act().IsJoin());
    EXPECT_FALSE(Act().IsComplete());
    EXPECT_EQ(Stars(), 300);
    // a record of seven counted wins without the reward (an older version's) is paid at start-up
    Record() = StreakActivitySaveData{};
    Record().isJoin = true;
    Record().StreakCnt = 7;
    Record().EndTimeStamp = Stamp("2024-03-14 20:00:00 +08:00");
    Record().endJoinTimeStamp = Stamp("2024-03-14 00:00:00 +08:00");
    Act().Init();
    EXPECT_EQ(Stars(), 600);
    EXPECT_FALSE(Act().IsJoin()) << "then reset, the run being over";
}

}  // namespace
}  // namespace Orvane
