/*
 * Checks the race controller's rules against a simulated world: opening hours per time zone,
 * themes, joining, racers' steps, ranks, rewards and the reset of a new race day. Each test sets
 * the clock, the player's level and the saved record, calls the controller, then reads the record
 * or the controller's answers back. The record and the player live in the shared world, so loops
 * over cases that need a fresh race clear the record before each one. A race has to be joined
 * before racers are set or levels won, because joining fixes the start level and fills the list of
 * five.
 */
#include "events/progress/race/race_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "events/progress/race/race_test_world.h"

namespace Orvane {
namespace {

using namespace race_testing;

// These are POSIX time zone strings, where the offset is what must be added to local time to get
// UTC. The sign is therefore reversed from the usual form: CST-8 is UTC+8 and EST5 is UTC-5.
constexpr const char* kUtc = "UTC0";
constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";  // UTC-5 all year
// Summer time runs from the last Sunday of March to the last Sunday of October. In 2024 it starts
// on 31 March, so Monday 1 April is the first race day on the new offset.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// The clocks change on the second Sunday of March and the first Sunday of November: 10 March and 3
// November in 2024, each the day before a race day tested below.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

class RaceTest : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        // A failed boot ends SetUp here, so Init does not run on a world that is only half built.
        ASSERT_TRUE(Boot([] {}));
        Race().Init();
    }
    // Joined on a Monday morning at level 20, on the Shanghai clock.
    void JoinMonday() {
        // The start level is whatever the player holds at this moment. A test that wants another
        // one, such as 57, sets it before calling JoinMonday.
        LobbyAt("2024-03-11 09:00:00 +08:00");
        Race().RaceJoin();
        StepFrames(1);
    }
};

// The race runs on Mondays from just after 06:00:00 to local midnight, whatever the zone,
// and on the Monday after a clock change too.
TEST_F(RaceTest, ARaceDayOpensOneSecondAfterSixAndClosesAtMidnight) {
    struct Case {
        const char* zone;
        const char* now;
        bool open;
        const char* end;  // the race day's end, when open
    };
    const Case cases[] = {
        {kUtc, "2024-03-11 06:00:00 +00:00", false, ""},
        {kUtc, "2024-03-11 06:00:01 +00:00", true, "2024-03-12 00:00:00 +00:00"},
        {kUtc, "2024-03-11 23:59:59 +00:00", true, "2024-03-12 00:00:00 +00:00"},
        {kUtc, "2024-03-12 00:00:00 +00:00", false, ""},
        {kUtc, "2024-03-10 12:00:00 +00:00", false, ""},
        {kShanghai, "2024-03-11 06:00:00 +08:00", false, ""},
        {kShanghai, "2024-03-11 06:00:01 +08:00", true, "2024-03-12 00:00:00 +08:00"},
        // still Sunday in UTC: the local date is what counts
        {kShanghai, "2024-03-11 07:00:00 +08:00", true, "2024-03-12 00:00:00 +08:00"},
        {kBogota, "2024-03-11 06:00:00 -05:00", false, ""},
        {kBogota, "2024-03-11 06:00:01 -05:00", true, "2024-03-12 00:00:00 -05:00"},
        // already Tuesday in UTC
        {kBogota, "2024-03-11 22:00:00 -05:00", true, "2024-03-12 00:00:00 -05:00"},
        {kBogota, "2024-03-12 00:00:00 -05:00", false, ""},
        // the first Mondays in summer time
        {kBerlin, "2024-04-01 06:00:00 +02:00", false, ""},
        {kBerlin, "2024-04-01 06:00:01 +02:00", true, "2024-04-02 00:00:00 +02:00"},
        {kNewYork, "2024-03-11 06:00:00 -04:00", false, ""},
        {kNewYork, "2024-03-11 06:00:01 -04:00", true, "2024-03-12 00:00:00 -04:00"},
        {kNewYork, "2024-11-04 06:00:01 -05:00", true, "2024-11-05 00:00:00 -05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        InZone(c.zone);
        // An open case leaves its end stamp in the record. Without this reset the next closed case
        // would find that stamp instead of 0.
        Record() = RaceSaveData{};
        LobbyAt(c.now);
        EXPECT_EQ(Race().IsShowUI(), c.open);
        EXPECT_EQ(Race().IsOpen(), c.open);
        if (c.open) {
            EXPECT_EQ(Race().GetLastTimeStamp(), race_testing::At(c.end));
        } else {
            EXPECT_EQ(Record().lastTimeStamp, 0) << "a closed day leaves the record alone";
        }
    }
}

TEST_F(RaceTest, ALockedRaceLeavesTheRecordAlone) {
    // The date is a Monday at 09:00, inside the opening hours, so the level alone keeps the race
    // shut here.
    Player().level = 9;
    LobbyAt("2024-03-11 09:00:00 +08:00");
    EXPECT_FALSE(Race().IsShowUI());
    EXPECT_EQ(Record().lastTimeStamp, 0);
}

// The first race ever is the balloon race; later race days alternate, once per race day.
TEST_F(RaceTest, ThemesAlternateFromTheBalloonRaceOnePerRaceDay) {
    const char* mondays[] = {"2024-03-11 09:00:00 +08:00", "2024-03-18 09:00:00 +08:00",
                             "2024-03-25 09:00:00 +08:00"};
    const int themes[] = {1, 2, 1};
    // The record is deliberately kept between the Mondays, since the next theme depends on the
    // race day before it.
    for (int i = 0; i < 3; ++i) {
        LobbyAt(mondays[i]);
        EXPECT_EQ(Race().TopicId(), themes[i]) << mondays[i];
        // If entering the lobby reset the race each time, this second visit would flip theme 1 to
        // 2 on the first Monday.
        LobbyAt(mondays[i]);  // the same day again: no second reset
        EXPECT_EQ(Race().TopicId(), themes[i]) << mondays[i];
    }
}

// A race-day end written by a clock that ran ahead is another day's: today's race resets.
TEST_F(RaceTest, AnEndStampOfALaterDayResetsTodaysRace) {
    LobbyAt("2024-03-11 09:00:00 +08:00");
    Record().isJoin = true;
    Record().isComplete = true;
    // This is the end of Monday 8 April, four weeks ahead. A check that resets only when the
    // stored end has passed would keep the joined and completed flags, so the stored end has to be
    // compared for being today's.
    Record().lastTimeStamp = race_testing::At("2024-04-09 00:00:00 +08:00");
    Race().UpdateData();
    EXPECT_FALSE(Record().isJoin);
    EXPECT_FALSE(Record().isComplete);
    EXPECT_EQ(Record().lastTimeStamp, race_testing::At("2024-03-12 00:00:00 +08:00"));
    EXPECT_TRUE(Race().IsShowUI());
}

TEST_F(RaceTest, JoiningAtLevel57RacesLevels57To60AndFinishesAfterFourWins) {
    Player().level = 57;
    JoinMonday();
    EXPECT_EQ(Race().GetRaceStartLevel(), 57);
    // The end level is the start plus three, and it has to be won as well: 57, 58, 59 and 60 make
    // four wins.
    EXPECT_EQ(Race().GetRaceEndLevel(), 60);
    ASSERT_EQ(Record().raceUserInfos.size(), 5u);
    Simulated({0, 0, 0, 0});
    Win(3);
    Race().UpdateRank();
    // Three wins bring the player to level 60, but level 60 itself is not cleared yet, so the race
    // goes on.
    EXPECT_FALSE(Race().IsOwnComplete());
    Win(1);
    Race().UpdateRank();
    StepFrames(1);
    EXPECT_EQ(Race().GetRaceUserInfo(1)->passLevel, 4);
    EXPECT_TRUE(Race().IsOwnComplete());
    EXPECT_TRUE(Race().CheckRaceComplete());
    EXPECT_EQ(finishes, std::vector<int>{1});
}

TEST_F(RaceTest, BeforeJoiningTheRaceEndsThreeLevelsPastThePlayersLevel) {
    LobbyAt("2024-03-11 09:00:00 +08:00");
    // The player stands at level 20, so a race joined now would cover 20 to 23.
    EXPECT_EQ(Race().GetRaceEndLevel(), 23);
    EXPECT_EQ(Race().GetOwnRank(), 5) << "no entry yet";
}

// The share of racers on the first pace is Rate / 100 x 4, cut to a whole number.
TEST_F(RaceTest, TheRulesRateSetsHowManyRacersTakeTheFirstPace) {
    struct Case {
        int rate;
        int firstPace;
    };
    // The cut shows at 30, where 1.2 gives 1, and at 70, where 2.8 gives 2 rather than 3.
    for (const Case c : {Case{25, 1}, Case{30, 1}, Case{50, 2}, Case{70, 2}, Case{75, 3}, Case{100, 4}, Case{0, 0}}) {
        SCOPED_TRACE(c.rate);
        // The replacement table holds only rule 1, with two paces that differ in both values, so
        // each racer's pace can be told from either field.
        GameConfig::ConfigData::game_racerule = GameConfig::BuildReader<GameConfig::Game_RaceRuleCfgReader>(
            R"({"game_racerule":[{"id":1,"Rate":)" + std::to_string(c.rate) +
            R"(,"Duration1":11,"AddLevel1":[1,1],"Duration2":22,"AddLevel2":[2,2]}]})");
        Record() = RaceSaveData{};
        Record().lastRank = 0;  // any value but 1 to 5 picks rule 1
        JoinMonday();
        for (int id = 2; id <= 5; ++id) {
            const RaceUserInfo* u = Race().GetRaceUserInfo(id);
            ASSERT_NE(u, nullptr);
            // Racer ids start at 2, and the first pace goes to the lowest ids. At rate 50 racers 2
            // and 3 get 11 minutes, and racers 4 and 5 get 22.
            const bool first = id - 2 < c.firstPace;
            EXPECT_EQ(u->durationMinute, first ? 11 : 22) << "racer " << id;
            EXPECT_EQ(u->randomPassLevels, (first ? std::vector<int>{1, 1} : std::vector<int>{2, 2})) << id;
            EXPECT_EQ(u->name, "HappyPanda");
            EXPECT_EQ(u->skinId, 7);
        }
    }
}

TEST_F(RaceTest, ARacerStepsOncePerWholePeriodAndCarriesTheRest) {
    JoinMonday();
    // The reference points into the record's list, so it is taken after joining, which fills that
    // list, and nothing below may replace the list.
    RaceUserInfo& racer = Record().raceUserInfos[0];
    racer.durationMinute = 20;
    // Both values are 1, so whichever is drawn a step adds one level and the totals below are
    // exact.
    racer.randomPassLevels = {1, 1};
    const std::int64_t joined = racer.lastTimeStamp;
    for (std::size_t i = 1; i < 4; ++i) Record().raceUserInfos[i].durationMinute = 0;
    // 70 minutes hold three whole periods of 20. The stamp moves on by those 60 minutes only, not
    // to the current time.
    ZoneTest::At(joined + 70 * 60);
    Race().UpdateRank();
    EXPECT_EQ(racer.passLevel, 3) << "three draws";
    EXPECT_EQ(racer.lastTimeStamp, joined + 60 * 60) << "ten minutes carry over";
    // Counted from the stamp at 60 minutes, 20 have now passed, which is one more period. Had the
    // stamp moved to minute 70, there would be only 10 and no step.
    ZoneTest::At(joined + 80 * 60);
    Race().UpdateRank();
    EXPECT_EQ(racer.passLevel, 4) << "the carried ten minutes count";
    // Another 120 minutes are six periods, which would lead to 10 levels without the cap.
    ZoneTest::At(joined + 200 * 60);
    Race().UpdateRank();
    EXPECT_EQ(racer.passLevel, 4) << "capped at the race's four levels";
}

// Finished racers keep the ranks they finished with; the others share the ranks after them,
// by levels passed, the player first on a tie: rank = T - U + j + 1.
TEST_F(RaceTest, RanksFollowFinishersThenLevelsPassedWithThePlayerFirstOnTies) {
    struct Case {
        const char* name;
        // The sims entries belong to racers 2 to 5 in that order. The finished and ranks lists may
        // be shorter or empty; they cover the first racers only.
        std::vector<int> sims;
        std::vector<bool> finished;
        std::vector<int> ranks;
        int playerPassed;
        int ownRank;
        std::vector<int> simRanks;
    };
    // In the first case T is 5 and U is 4, as one racer has finished. The player and racer 3 both
    // passed two levels; the player sorts first with j = 0 and gets 5 - 4 + 0 + 1 = 2, and racer 3
    // gets 3. In the last case racers 2 and 5 tie at three levels, and list order gives them ranks
    // 2 and 3.
    const Case cases[] = {
        {"a tie behind one finisher", {4, 2, 1, 0}, {true}, {1}, 2, 2, {1, 3, 4, 5}},
        {"three finished first", {4, 4, 4, 1}, {true, true, true}, {1, 2, 3}, 2, 4, {1, 2, 3, 5}},
        {"the player and a racer cross together", {4, 1, 0, 0}, {}, {}, 4, 1, {2, 3, 4, 5}},
        {"all level", {0, 0, 0, 0}, {}, {}, 0, 1, {2, 3, 4, 5}},
        {"ahead of everyone", {3, 2, 1, 3}, {}, {}, 4, 1, {2, 4, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record() = RaceSaveData{};
        // The case before raised the level, and joining takes the start level from it, so it goes
        // back to 20 first.
        Player().level = 20;
        JoinMonday();
        Simulated(c.sims, c.finished, c.ranks);
        // Raising the level after joining is what counts as progress: level 22 on a race begun at
        // 20 means two levels passed.
        Player().level = 20 + c.playerPassed;
        Race().UpdateRank();
        EXPECT_EQ(Race().GetOwnRank(), c.ownRank);
        for (int id = 2; id <= 5; ++id) {
            EXPECT_EQ(Race().GetRaceUserInfo(id)->rank, c.simRanks[static_cast<std::size_t>(id - 2)]) << id;
        }
        const std::vector<int> order = {1, 2, 3, 4, 5};
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The ids stand as 2, 3, 4, 5, 1, with the player last. Ranking may sort a view of the
            // racers but must not reorder the saved list.
            EXPECT_EQ(Record().raceUserInfos[i].id, i < 4 ? static_cast<int>(i) + 2 : 1) << "the list keeps its order";
        }
    }
}

TEST_F(RaceTest, ThreeFinishedRacersEndTheRaceAndAFourthPlaceGrantsNothing) {
    JoinMonday();
    Simulated({4, 4, 4, 0}, {true, true, true}, {1, 2, 3});
    // The player has passed only two of four levels. The race ends here because all three paid
    // places are taken.
    Win(2);
    Race().UpdateRank();
    EXPECT_TRUE(Race().CheckRaceComplete());
    EXPECT_EQ(Race().GetOwnRank(), 4);
    bool closed = false;
    Race().OnRaceComplete([&closed] { closed = true; });
    EXPECT_TRUE(closed) << "no reward page: the close runs at once";
    EXPECT_EQ(Stars(), 0);
    EXPECT_TRUE(Race().IsComplete());
    // Once resolved, the race no longer reports a result to show, so a page opened again cannot
    // play it a second time.
    EXPECT_FALSE(Race().CheckRaceComplete());
    EXPECT_FALSE(Race().IsShowUI()) << "the button hides";
}

TEST_F(RaceTest, TheResultGrantsTheRanksRewardsOnce) {
    JoinMonday();
    Simulated({1, 1, 0, 0});
    Win(4);
    Race().UpdateRank();
    ASSERT_EQ(Race().GetOwnRank(), 1);
    // No close callback is given, which is allowed. The second call finds the race resolved and
    // must add nothing to the 300 stars and two items.
    Race().OnRaceComplete(nullptr);
    Race().OnRaceComplete(nullptr);
    EXPECT_EQ(Stars(), 300);
    EXPECT_EQ(ItemController::instance().GetItemCount(3), 2);
}

// Won at 23:58, shown after midnight (other pop-ups first, or the page's countdown ran out):
// the race had ended in time, so its result still comes, with its reward.
TEST_F(RaceTest, ARaceFinishedBeforeMidnightIsResolvedAfterIt) {
    JoinMonday();
    Simulated({1, 1, 0, 0});
    At("2024-03-11 23:58:00 +08:00");
    Win(4);
    // No UpdateRank is called after the wins, so the finish at 23:58 has to be recognised without
    // the test's help, even though the day is over by now.
    LobbyAt("2024-03-12 00:30:00 +08:00");
    EXPECT_FALSE(Race().IsShowUI()) << "the race day is over";
    EXPECT_TRUE(Race().IsResultPending());
    EXPECT_EQ(Race().GetOwnRank(), 1);
    Race().OnRaceComplete(nullptr);
    EXPECT_EQ(Stars(), 300);
    EXPECT_FALSE(Race().IsResultPending());
}

// A race still running at midnight is never resolved: wins and racers' steps after the day's
// end do not count.
TEST_F(RaceTest, NothingAfterTheRaceDaysEndCountsForItsResult) {
    JoinMonday();
    Simulated({1, 1, 0, 0});
    RaceUserInfo& racer = Record().raceUserInfos[0];
    racer.durationMinute = 60;
    racer.randomPassLevels = {1, 1};
    // With steps of 60 minutes from 21:30, the racer is due at 22:30 and 23:30, then at 00:30,
    // which lies past the end. It starts at one level, so it stops at three.
    racer.lastTimeStamp = race_testing::At("2024-03-11 21:30:00 +08:00");
    At("2024-03-11 23:00:00 +08:00");
    Win(2);
    At("2024-03-12 08:00:00 +08:00");
    Win(2);  // four levels since joining, two of them after midnight
    // Counted up to 08:00, the player would have four levels and the racer ten periods, and both
    // would have finished. Only what happened before midnight may be added.
    Race().UpdateData();
    EXPECT_FALSE(Race().IsResultPending());
    EXPECT_EQ(Race().GetRaceUserInfo(1)->passLevel, 2);
    EXPECT_EQ(racer.passLevel, 3) << "steps at 22:30 and 23:30 only";
    EXPECT_FALSE(Race().IsOwnComplete());
}

TEST_F(RaceTest, APendingResultWaitsOnlyUntilTheNextRaceDaysReset) {
    JoinMonday();
    Simulated({0, 0, 0, 0});
    Win(4);
    // It is Monday again but before the opening, so no new race day has begun and last week's
    // result is still waiting.
    LobbyAt("2024-03-18 05:00:00 +08:00");
    EXPECT_TRUE(Race().IsResultPending());
    LobbyAt("2024-03-18 06:00:01 +08:00");
    EXPECT_FALSE(Race().IsResultPending());
    EXPECT_FALSE(Race().IsJoin());
    // The reset drops a result that was not shown, and no stars are paid for it.
    EXPECT_EQ(Stars(), 0);
}

TEST_F(RaceTest, JoiningTwiceChangesNothingAndClearsTheBadgeOnce) {
    JoinMonday();
    const std::vector<RaceUserInfo> racers = Record().raceUserInfos;
    // The higher level makes a second join visible: if it went through, the start level would
    // become 30.
    Player().level = 30;
    Race().RaceJoin();
    EXPECT_EQ(Record().startLevel, 20);
    EXPECT_EQ(Record().raceUserInfos.size(), racers.size());
    EXPECT_EQ(Record().lastRank, 1);
}

}  // namespace
}  // namespace Orvane
