/*
 * Plays the kitchen through its weeks on a set clock and checks the window, the stages, the claim
 * and the order of themes. Each test picks a moment with StartAt, wins levels through Win, then
 * reads the saved record or asks the controller. Later moments come from ZoneTest::At, which moves
 * the clock without a new start; AdvanceTime then lets the controller's tick notice the new day.
 * The stages need 3, 5 and 7 wins, 15 together.
 */
#include "events/seasonal/kitchen/sweet_kitchen_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "events/seasonal/kitchen/kitchen_test_world.h"

namespace Orvane {
namespace {

using namespace kitchen_testing;

// POSIX zone strings count hours west of Greenwich, so their sign is the reverse of the
// timestamps': CST-8 is +08:00 and EST5 is -05:00.
constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";
// Daylight time runs from the second Sunday in March to the first Sunday in November, which puts
// the change between the two Fridays tested.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

class SweetKitchenTest : public KitchenWorld {};

// The window is Friday of the local calendar: a win at 00:30 counts in every zone, a
// Sunday's clock change between two Fridays included, and the week's window opens on the
// kitchen's own tick without waiting for the new-day message.
TEST_F(SweetKitchenTest, AWinAtHalfPastMidnightOnFridayCountsInEveryZone) {
    struct Case {
        const char* zone;
        const char* lastFriday;
        const char* thursdayLate;
        const char* fridayEarly;
        const char* saturdayEarly;
    };
    const Case cases[] = {
        {kShanghai, "2024-03-08 12:00:00 +08:00", "2024-03-14 23:59:59 +08:00", "2024-03-15 00:30:00 +08:00",
         "2024-03-16 00:00:01 +08:00"},
        {kBogota, "2024-03-08 12:00:00 -05:00", "2024-03-14 23:59:59 -05:00", "2024-03-15 00:30:00 -05:00",
         "2024-03-16 00:00:01 -05:00"},
        // the clocks went forward on the Sunday between: the next Friday is 143 hours after Saturday
        {kNewYork, "2024-03-08 12:00:00 -05:00", "2024-03-14 23:59:59 -04:00", "2024-03-15 00:30:00 -04:00",
         "2024-03-16 00:00:01 -04:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        InZone(c.zone);
        Record() = SweetKitchenSaveData{};
        StartAt(c.lastFriday);
        Win(1);
        ASSERT_EQ(Record().curPassCnt, 1);
        ZoneTest::At(Stamp(c.thursdayLate));
        AdvanceTime(1.5f);
        Win(1);
        EXPECT_EQ(Record().curPassCnt, 1) << "Thursday is outside";
        ZoneTest::At(Stamp(c.fridayEarly));
        AdvanceTime(1.5f);
        EXPECT_EQ(Kitchen().GetTheme(), 2);
        Win(1);
        // Last Friday's count was already 1, so a 1 here shows that it went back to 0 before this
        // win; an old window carried on would give 2.
        EXPECT_EQ(Record().curPassCnt, 1) << "a new window, its first win";
        EXPECT_TRUE(Kitchen().IsShowSweetKitchenEnter());
        ZoneTest::At(Stamp(c.saturdayEarly));
        Win(1);
        EXPECT_EQ(Record().curPassCnt, 1) << "Saturday is outside";
    }
}

TEST_F(SweetKitchenTest, AStartOnFridayAfterTheLastWindowOpensTheNewOne) {
    StartAt("2024-03-08 12:00:00 +08:00");
    Win(2);
    StartAt("2024-03-15 00:30:00 +08:00");
    EXPECT_EQ(Kitchen().GetTheme(), 2);
    Win(1);
    EXPECT_EQ(Record().curPassCnt, 1);
}

TEST_F(SweetKitchenTest, StagesOfThreeFiveAndSevenWinsAreReachedAtTheThirdEighthAndFifteenthWin) {
    StartAt("2024-03-15 09:00:00 +08:00");
    struct Step {
        int wins;  // in total
        std::vector<int> reached;
    };
    // The needs add up: 3, then 3 + 5 = 8, then 8 + 7 = 15. The totals 2, 7 and 14 show that no
    // stage is reached one win early.
    const Step steps[] = {{2, {}}, {3, {1}}, {7, {1}}, {8, {1, 2}}, {14, {1, 2}}, {15, {1, 2, 3}}};
    int won = 0;
    for (const Step& s : steps) {
        Win(s.wins - won);
        won = s.wins;
        EXPECT_EQ(Record().canAwardList, s.reached) << s.wins << " wins";
    }
}

TEST_F(SweetKitchenTest, TheBarIsInThirdsOnePerStage) {
    StartAt("2024-03-15 09:00:00 +08:00");
    Win(4);
    const auto info = Kitchen().GetProgressInfo();
    EXPECT_EQ(info.wins, 4);
    EXPECT_EQ(info.total, 15);
    EXPECT_EQ(info.needed, 4) << "wins still needed for stage 2";
    // Three wins fill the first third; the fourth is 1 of the 5 for stage 2 and adds a fifth of
    // the next third, about 0.4 in all.
    EXPECT_NEAR(info.fill, 0.33333f + 0.2f * 0.33333f, 1e-5);
}

TEST_F(SweetKitchenTest, ClaimingTwoStagesGrantsBothOnce) {
    StartAt("2024-03-15 09:00:00 +08:00");
    Win(8);
    int closed = 0;
    Kitchen().ReceiveAward([&closed] { ++closed; });
    EXPECT_EQ(Stars(), 30);
    EXPECT_EQ(closed, 1) << "one reward page";
    EXPECT_EQ(Record().getAwardList, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Record().canAwardList.empty());
    Kitchen().ReceiveAward([&closed] { ++closed; });
    EXPECT_EQ(Stars(), 30);
}

// A stage reached on Friday can be claimed until Saturday 12:00; Saturday's wins count nothing.
TEST_F(SweetKitchenTest, ReachedStagesWaitUntilSaturdayNoon) {
    StartAt("2024-03-15 20:00:00 +08:00");
    Win(3);
    struct Case {
        const char* now;
        bool shown;
        const char* end;
    };
    // While the claim is open the end time is Saturday noon; after noon it falls back to the
    // window's own end, Saturday 00:00.
    const Case cases[] = {
        {"2024-03-16 01:00:00 +08:00", true, "2024-03-16 12:00:00 +08:00"},
        {"2024-03-16 11:59:59 +08:00", true, "2024-03-16 12:00:00 +08:00"},
        {"2024-03-16 12:00:01 +08:00", false, "2024-03-16 00:00:00 +08:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        ZoneTest::At(Stamp(c.now));
        Win(1);
        // The third win completed stage 1 and left the count at 0, so a Saturday win that counted
        // would show here as 1.
        EXPECT_EQ(Record().curPassCnt, 0);
        EXPECT_EQ(Kitchen().IsShowSweetKitchenEnter(), c.shown);
        EXPECT_EQ(Kitchen().GetEnterEndTime(), Stamp(c.end));
    }
}

TEST_F(SweetKitchenTest, ThemesTakeTurnsWeekByWeekAndAMissedFridayStillAdvancesOne) {
    StartAt("2024-03-01 09:00:00 +08:00");
    std::vector<int> themes = {Kitchen().GetTheme()};
    for (const char* friday : {"2024-03-08 00:00:05 +08:00", "2024-03-15 00:00:05 +08:00", "2024-03-22 00:00:05 +08:00"}) {
        ZoneTest::At(Stamp(friday));
        AdvanceTime(1.5f);
        themes.push_back(Kitchen().GetTheme());
    }
    EXPECT_EQ(themes, (std::vector<int>{1, 2, 1, 2}));
    // away all of the next Friday: Sunday's start finds the window over, with the next theme
    StartAt("2024-03-31 10:00:00 +08:00");
    // The last window had theme 2; one missed Friday moves on a single step, back to theme 1.
    EXPECT_EQ(Kitchen().GetTheme(), 1);
    EXPECT_TRUE(Kitchen().IsActEnd());
    EXPECT_FALSE(Kitchen().IsShowSweetKitchenEnter());
}

}  // namespace
}  // namespace Orvane
