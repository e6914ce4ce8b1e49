/*
 * Checks when a cycle starts, ends and starts again, and which cycle a purchase counts for, with
 * every test repeated in four time zones. Time moves in three ways: it elapses while the game
 * runs, a server answer makes the clock jump, or the game restarts at a later moment with only its
 * stored records. After each move the tests read the state, the theme and the stored moments.
 * Where the controller notices a change during its running checks, the comparison allows a few
 * seconds of tolerance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/json/json.h"
#include "engine/storage/store.h"
#include "engine/testing/worlds/worlds.h"
#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_test_world.h"
#include "framework/time/timer_util.h"
#include "framework/widgets/ui_tips_page.h"

namespace Orvane {
namespace {

using namespace pass_testing;
using Quenra::UI::Util::TimerUtil;

struct Zone {
    const char* name;
    const char* tz;
};

// GoogleTest uses this to print the parameter by name in its messages.
std::ostream& operator<<(std::ostream& out, const Zone& z) { return out << z.name; }

// Saturday 2026-03-07 12:00 UTC: New York's clocks go forward the next morning, so a cycle
// begun here crosses a 23-hour day there.
const std::int64_t kStart = At("2026-03-07T12:00:00Z");

// The pass counts on the server clock alone: whatever the zone, a cycle lasts 30 times 24
// hours and its moments are stored as the UTC date-time they are.
class PassCycleTest : public PassWorld, public ::testing::WithParamInterface<Zone> {
protected:
    // Zone and server clock are in place before Init, so the controller's first look at the time
    // already sees them.
    void SetUp() override {
        PassWorld::SetUp();
        InZone(GetParam().tz);
        ServerAt(kStart);
        Pass().Init();
    }
    static std::int64_t Stamp(eng::DateTime t) { return t.ToUnixSeconds(); }
    static std::int64_t NowStamp() { return Stamp(PassController::Now()); }
    // A new server answer: the server clock jumps there; the game keeps running.
    void ServerAnswer(std::int64_t stamp) {
        TimerUtil::SetServerTimeStamp(stamp);
        StepFrames(65);
    }
    // The game closed and started again at `stamp` on what its store held.
    void Restart(std::int64_t stamp, bool serverTime = true) {
        // Both records are read out before FreshWorld discards the store, and put back before
        // LoadData reads them. Everything else is rebuilt, so a value that was not saved does not
        // survive. With serverTime false only the device clock stands at the new moment. Pages
        // requested after the restart are dropped by the empty openPage.
        const std::string pass = eng::storage::Default().GetString("PassData0");
        const std::string player = eng::storage::Default().GetString("PlayerSaveData0");
        eng::testing::FreshWorld();
        InZone(GetParam().tz);
        ZoneTest::At(stamp);
        if (serverTime) TimerUtil::SetServerTimeStamp(stamp);
        LoadTables();
        eng::storage::Default().SetString("PassData0", pass);
        eng::storage::Default().SetString("PlayerSaveData0", player);
        DataSaveManager::instance().LoadData();
        ItemController::instance().Init();
        Pass().openPage = [](const std::string&, std::any, std::function<void()>) {};
        Pass().Init();
    }
    // Reads the raw stored text, not the loaded record, so a wrong zone cannot cancel out between
    // writing and reading.
    static std::string StoredStart() {
        eng::json::Json stored;
        EXPECT_TRUE(eng::json::Parse(eng::storage::Default().GetString("PassData0"), stored));
        return stored.value("PassStartTime", "");
    }
};

// The stored text has to read 12:00 in every zone; written as local time it would be 20:00 at
// UTC+8 and 07:00 in New York. Reading it into a second record must give back the same second.
TEST_P(PassCycleTest, TheFirstWinStartsTheCycleAtAUtcMomentThatReadsBackTheSame) {
    Win();
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_EQ(StoredStart(), "2026-03-07T12:00:00");
    PassData again;
    ASSERT_TRUE(static_cast<bool>(again.ReadJsonText(eng::storage::Default().GetString("PassData0"))));
    EXPECT_EQ(Stamp(again.PassStartTime), kStart);
}

TEST_P(PassCycleTest, ARunningGameEndsTheCycleAfterThirtyDaysAndStartsTheNextThemeADayLater) {
    Win();
    Elapse(30 * kDay - 5);
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_GT(Pass().GetRemainingPassTime(), 0);
    Elapse(5);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
    EXPECT_EQ(Record().Level, 0);
    // Ending a cycle moves PassStartTime to the moment it ended, and the next start is booked
    // exactly one day after that. The theme stays at 1 through the booking day and changes only
    // when the next cycle activates.
    const std::int64_t ended = Stamp(Record().PassStartTime);
    EXPECT_NEAR(static_cast<double>(ended), static_cast<double>(kStart + 30 * kDay), 2.0);
    EXPECT_EQ(Stamp(Record().BookPassStartTime), ended + kDay);
    EXPECT_FALSE(Pass().IsPassOnSale());
    EXPECT_TRUE(Pass().IsShowPassBtnEnter()) << "the booking day shows the button until the dialog closes";
    EXPECT_NEAR(static_cast<double>(Pass().GetRemainingCooldownTime()), static_cast<double>(kDay), 2.0);

    Elapse(kDay - 5);
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
    EXPECT_EQ(Record().Theme, 1);
    Elapse(5);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_EQ(Record().Theme, 2);
    EXPECT_EQ(Record().Level, 1);
    EXPECT_TRUE(Record().ProgressDic["2_0"].IsFinish);
    EXPECT_NEAR(static_cast<double>(Stamp(Record().PassStartTime)), static_cast<double>(ended + kDay), 2.0);
}

// Time away is not replayed cycle by cycle. The old cycle ends at the moment of the restart, on
// day 100, so the next one is booked for day 101 and not for a day counted from the original end.
TEST_P(PassCycleTest, AnAbsenceOfAHundredDaysResetsOnceAndAdvancesTheThemeOnceAtTheNextStart) {
    Win();
    Restart(kStart + 100 * kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
    EXPECT_EQ(Stamp(Record().PassStartTime), kStart + 100 * kDay);
    EXPECT_EQ(Stamp(Record().BookPassStartTime), kStart + 101 * kDay);
    EXPECT_EQ(Record().Theme, 1);
    Elapse(kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_EQ(Record().Theme, 2);
}

// The booked moment was three hours after the start, but the new cycle begins when the game
// returns on day 5, so the player gets the full 30 days. The booking is then cleared to Min.
TEST_P(PassCycleTest, ABookedStartThatPassedWhileClosedActivatesAtOnceWithTheNextTheme) {
    Win();
    Pass().SchedulePassActivation(PassController::Now().AddSeconds(3 * kHour));
    Restart(kStart + 5 * kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_EQ(Record().Theme, 2);
    EXPECT_EQ(Stamp(Record().PassStartTime), kStart + 5 * kDay);
    EXPECT_EQ(Record().BookPassStartTime, eng::DateTime::Min());
}

// Going back ten days would leave the start in the future, so it is moved to the new now and the
// full 30 days remain. The second answer lies 41 days after that moved start, past the end of the
// cycle.
TEST_P(PassCycleTest, ServerAnswersThatJumpTheClockForwardEndTheCycleAndBackKeepItRunning) {
    Win();
    ServerAnswer(kStart - 10 * kDay);  // back: the cycle would start in the future
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_EQ(Stamp(Record().PassStartTime), kStart - 10 * kDay);
    EXPECT_NEAR(static_cast<double>(Pass().GetRemainingPassTime()), static_cast<double>(30 * kDay), 2.0);
    ServerAnswer(kStart + 31 * kDay);
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
}

// Forty days on the device clock exceed the 30 of a cycle, yet without server time nothing may end
// or move. The later answer of day 2 has to leave 28 days; a start shifted to the device's date
// would have been pulled back to now and shown 30.
TEST_P(PassCycleTest, ADeviceClockFortyDaysAheadWithoutServerTimeDoesNotEndAPaidCycle) {
    Win();
    Pass().CheckBuyPass(ShopRow(10001));
    Restart(kStart + 40 * kDay, false);  // no answer from the server this time
    ASSERT_FALSE(TimerUtil::HasServerTime());
    Elapse(10);
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_TRUE(Pass().IsByPassAndActivatePass());
    ServerAnswer(kStart + 2 * kDay);  // the true time
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_TRUE(Pass().IsByPassAndActivatePass());
    EXPECT_NEAR(static_cast<double>(Pass().GetRemainingPassTime()), static_cast<double>(28 * kDay), 2.0);
}

// A booking should lie at most one day ahead. One 42 days away, as a clock that was wrong when
// booking could leave, is replaced by one a day from now, so the wait is again 24 hours.
TEST_P(PassCycleTest, ABookedStartFurtherThanOneDayAheadIsBookedAgainForTomorrow) {
    Win();
    Pass().ResetPassCycle();
    Pass().SchedulePassActivation(PassController::Now().AddSeconds(42 * kDay));
    Elapse(1);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
    EXPECT_NEAR(static_cast<double>(Pass().GetRemainingCooldownTime()), static_cast<double>(kDay), 2.0);
    Elapse(kDay);
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
}

// The same correction as after a backward clock jump, reached here by changing the record while
// the clock runs on normally.
TEST_P(PassCycleTest, ACycleStartAheadOfNowIsBroughtBackToNow) {
    Win();
    Record().PassStartTime = PassController::Now().AddSeconds(40 * kDay);
    Elapse(1);
    EXPECT_NEAR(static_cast<double>(Stamp(Record().PassStartTime)), static_cast<double>(NowStamp()), 2.0);
    EXPECT_NEAR(static_cast<double>(Pass().GetRemainingPassTime()), static_cast<double>(30 * kDay), 3.0);
}

// A purchase in each state: it opens the paid track in the cycle it was bought for, and is
// never wiped by the activation that follows it.
TEST_P(PassCycleTest, APassBoughtBeforeAnyCycleCountsInTheFirstOne) {
    EXPECT_FALSE(Pass().IsPassOnSale());
    Pass().CompletePassPurchase(ShopRow(10001));  // the gift strip offered it
    // The purchase is kept, but the paid track stays shut until a cycle runs; the activation by
    // the first win then has to preserve the flag.
    EXPECT_FALSE(Pass().IsByPassAndActivatePass());
    Elapse(60);
    Win();
    EXPECT_TRUE(Pass().IsByPassAndActivatePass());
}

TEST_P(PassCycleTest, APassBoughtInTheRunningCycleCountsThereAndNotInTheNext) {
    Win();
    EXPECT_TRUE(Pass().IsPassOnSale());
    Elapse(kDay);
    Pass().CompletePassPurchase(ShopRow(10002));
    EXPECT_TRUE(Pass().IsByPassHeightAndActivatePass());
    // With the day already passed this makes 30, which ends the cycle; the next day starts the new
    // one, where the purchase no longer counts.
    Elapse(29 * kDay);
    Elapse(kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_FALSE(Pass().IsByPassHeightAndActivatePass());
    EXPECT_TRUE(Pass().IsHasNotBuyPass());
}

// A buyer during the cycle would get 100 gems for a bank of 25, but this purchase belongs to the
// coming cycle, so the dialog pays nothing and the points stay. Gems are counted after the
// purchase, so anything it granted does not blur the comparison.
TEST_P(PassCycleTest, APassBoughtOnTheBookingDayCountsInTheNextCycleAndPaysNoOldBank) {
    Win();
    Record().SetBankProgress(25);
    Elapse(30 * kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
    EXPECT_FALSE(Pass().IsPassOnSale());
    Elapse(3 * kHour);
    Pass().CompletePassPurchase(ShopRow(10001));  // a late order, or the strip
    EXPECT_FALSE(Pass().IsByPassAndActivatePass());
    const int gems = Held(2);
    Pass().CheckBankReward(nullptr);
    ASSERT_FALSE(opened.empty());
    std::any_cast<std::shared_ptr<UITipsConfirmPageVo>>(opened.back().data)->OnClosed();
    EXPECT_EQ(Held(2), gems) << "the ended cycle had no pass";
    EXPECT_EQ(Record().BankProgress(), 25);
    Elapse(kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_TRUE(Pass().IsByPassAndActivatePass());
}

TEST_P(PassCycleTest, APassBoughtPastTheEndBeforeTheCheckCountsInTheNextCycle) {
    Win();
    // The clock is one second past the end while the record still says the cycle runs. The sale
    // query already answers false, so it goes by the time as well as the state, and the purchase
    // must survive both the ending and the activation a day later.
    TimerUtil::SetServerTimeStamp(kStart + 30 * kDay + 1);  // no frame has run since
    EXPECT_FALSE(Pass().IsPassOnSale());
    Pass().CompletePassPurchase(ShopRow(10001));
    StepFrames(65);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
    Elapse(kDay);
    ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_TRUE(Pass().IsByPassAndActivatePass());
}

// In POSIX zone strings the sign counts westward: CST-8 is eight hours ahead of UTC and EST5 five
// behind. The last entry adds daylight saving from the second Sunday in March to the first in
// November, so the cycles begun at kStart cross the change.
const Zone kZones[] = {
    {"Utc", "UTC0"},
    {"UtcPlus8", "CST-8"},
    {"UtcMinus5", "EST5"},
    {"NewYorkSpringForward", "EST5EDT,M3.2.0,M11.1.0"},
};

// The zone names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Zones, PassCycleTest, ::testing::ValuesIn(kZones),
                         [](const ::testing::TestParamInfo<Zone>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orvane
