/*
 * Checks the ranking arithmetic on its own through the static functions TotalPasses and Rank, then
 * the whole computation with a set clock and save data. The tests of the second kind place the
 * clock with At and fill the save first, because Init computes at once. Random draws are held to
 * their ranges, and values that no computation yields, such as a base of 1 or a total of -1,
 * reveal whether a new computation has overwritten them.
 */
#include "lobby/pages/ranking_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "framework/time/timer_manager.h"
#include "framework/time/timer_util.h"
#include "lobby/pages/pages_test_world.h"

namespace Orvane::testing {
namespace {

using Quenra::UI::Util::TimerUtil;
using namespace Quenra::UI::Util::time_testing;

class RankingTest : public PagesFixture {
protected:
    static RankingController& Ranking() { return RankingController::instance(); }
    // Rows come in table order, without the sorting by id that AreaRows does, so the expected
    // order of ties below rests on how the table lists them.
    static std::vector<const GameConfig::Game_RankingCfg*> Rows() {
        std::vector<const GameConfig::Game_RankingCfg*> rows;
        for (const auto& row : GameConfig::ConfigData::game_ranking->Rows()) rows.push_back(&row);
        return rows;
    }
    static std::vector<int> Ids(const std::vector<RankingAreaInfo>& list) {
        std::vector<int> ids;
        for (const auto& info : list) ids.push_back(info.id);
        return ids;
    }
};

TEST_F(RankingTest, TheDaysTotalGrowsFromOneOClockWithIntegerDivisionsAndASinglePrecisionFloor) {
    struct Case {
        std::int64_t t;
        int base, r;
        int total;
    };
    // The two cases at 01:10 take the lowest and the highest step that can be drawn, one pass
    // apart after a single interval. In the last case 82799 / 600 is cut to 137, so x is 184677
    // and 3693.54 becomes 3693.
    const Case cases[] = {
        {0, 12000, 1200, 0},
        {30 * kMinute, 12000, 1200, 0},           // 00:30
        {kHour, 15339, 1235, 0},                  // 01:00:00 still counts nothing
        {kHour + 1, 12000, 1200, 240},            // floor(0.02 x (6 + 12000 + 0))
        {kHour + 10 * kMinute, 12000, 1185, 263},  // 01:10: floor(0.02 x (7 + 12000 + 1185))
        {kHour + 10 * kMinute, 12000, 1235, 264},
        {12 * kHour, 12000, 1200, 1825},          // 12:00: floor(0.02 x 91272)
        {kDay - 1, 15339, 1235, 3693},           // 23:59:59: x = 143 + 15339 + 1235 x 137
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(RankingController::TotalPasses(c.t, c.base, c.r), c.total);
    }
}

TEST_F(RankingTest, AreasShareTheTotalByRateAndTheOwnAreaAddsThePlayersWins) {
    struct Case {
        const char* name;
        int total, ownArea, ownPasses;
        std::vector<int> order;
        std::vector<int> passes;  // in that order
    };
    // Areas 2 and 3 tie at 456, so a single pass is enough to lift area 3 above area 2. With 500
    // passes area 5 goes from 91 to 591 and overtakes the 547 of area 1. Area 9 has no row, so its
    // 50 passes are dropped and no row is added for it.
    const Case cases[] = {
        {"total 0 shows only the player's wins", 0, 4, 3, {4, 1, 2, 3, 5}, {3, 0, 0, 0, 0}},
        {"ties keep ascending id order", 1825, -1, 0, {1, 2, 3, 4, 5}, {547, 456, 456, 273, 91}},
        {"the player's wins lift the own area", 1825, 3, 1, {1, 3, 2, 4, 5}, {547, 457, 456, 273, 91}},
        {"enough wins take the lead", 1825, 5, 500, {5, 1, 2, 3, 4}, {591, 547, 456, 456, 273}},
        {"an area the table lacks gains nothing", 1825, 9, 50, {1, 2, 3, 4, 5}, {547, 456, 456, 273, 91}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = RankingController::Rank(Rows(), c.total, c.ownArea, c.ownPasses);
        EXPECT_EQ(Ids(list), c.order);
        std::vector<int> passes;
        for (std::size_t i = 0; i < list.size(); ++i) {
            passes.push_back(list[i].passNum);
            EXPECT_EQ(list[i].rank, static_cast<int>(i) + 1);
            EXPECT_EQ(list[i].challengeNum, 0);
        }
        EXPECT_EQ(passes, c.passes);
    }
}

TEST_F(RankingTest, TheComputationReadsTheClockTheDaysBaseAndThePlayersWinsOfTheDay) {
    At(kSundayMidnight + 12 * kHour);
    Player().areaId = 4;
    Player().dailyPassDic[std::to_string(kSundayMidnight)] = 7;
    // Counted by mistake, these would show as 107 extra passes in area 4 instead of 7.
    Player().dailyPassDic[std::to_string(kSundayMidnight - kDay)] = 100;  // yesterday's
    Ranking().Init();
    const int base = Player().dailyRankingData.baseChallengeNum;
    EXPECT_GE(base, 11121);
    EXPECT_LT(base, 15340);
    const int total = Player().dailyRankingData.totalRankingPassNum;
    // The step is random, so the total is only bounded, by the lowest and highest step. At noon 66
    // intervals have passed, which puts the bounds about 66 passes apart.
    EXPECT_GE(total, RankingController::TotalPasses(12 * kHour, base, 1185));
    EXPECT_LE(total, RankingController::TotalPasses(12 * kHour, base, 1235));
    const auto& list = Ranking().GetRankingAreaInfos();
    ASSERT_EQ(list.size(), 5u);
    for (const auto& info : list) {
        if (info.id == 4) {
            // Area 4 holds 15 percent of the total, cut to a whole number before the 7 passes of
            // the day are added.
            EXPECT_EQ(info.passNum, static_cast<int>(0.15f * static_cast<float>(total)) + 7);
        }
    }
    EXPECT_TRUE(Log().Contains("排行榜数据："));
}

TEST_F(RankingTest, TheBaseIsDrawnOnceADayAndAgainAfterMidnight) {
    At(kSundayMidnight + 2 * kHour);
    Ranking().Init();
    // Surviving the second InitData proves that the same day draws no new base; after the next
    // midnight the value has to be replaced.
    Player().dailyRankingData.baseChallengeNum = 1;  // a drawn base never is 1
    Ranking().InitData();
    EXPECT_EQ(Player().dailyRankingData.baseChallengeNum, 1);
    At(kSundayMidnight + kDay + 2 * kHour);
    Ranking().InitData();
    EXPECT_GE(Player().dailyRankingData.baseChallengeNum, 11121);
}

TEST_F(RankingTest, TheRankingIsRecomputedEvery600SecondsOnOneTimerReArmedByEachComputation) {
    At(kSundayMidnight + 30 * kMinute);
    Ranking().Init();
    EXPECT_EQ(Player().dailyRankingData.totalRankingPassNum, 0);
    At(kSundayMidnight + 5 * kHour);
    // Two computations in a row would leave two timers if each only added its own, hence the count
    // of one.
    Ranking().InitData();  // a computation between the timer's firings re-arms it
    Ranking().InitData();
    EXPECT_EQ(TimerManager::instance().OwnerCount(Ranking().GetInstanceId()), 1);
    // The -1 must still stand after 599 s and be gone after 601 s, which places the firing around
    // 600 s from the last computation. The total is then above 0, since the clock was set to
    // 05:00.
    Player().dailyRankingData.totalRankingPassNum = -1;
    AdvanceTime(599.0f, 0.5f);
    EXPECT_EQ(Player().dailyRankingData.totalRankingPassNum, -1);
    AdvanceTime(2.0f, 0.5f);
    EXPECT_GT(Player().dailyRankingData.totalRankingPassNum, 0);
    EXPECT_EQ(TimerManager::instance().OwnerCount(Ranking().GetInstanceId()), 1);
}

TEST_F(RankingTest, ChoosingAnAreaIsStoredAndAnnounced) {
    Ranking().Init();
    // A fresh save has no area, given as -1. The getter reads the save data itself, so it agrees
    // with the stored field right after the change.
    EXPECT_EQ(Ranking().GetOwnerAreaId(), -1);
    Ranking().SetOWnerAreaId(3);
    EXPECT_EQ(Player().areaId, 3);
    EXPECT_EQ(Ranking().GetOwnerAreaId(), 3);
}

}  // namespace
}  // namespace Orvane::testing
