/*
 * Drives the piggy bank through start, fill, break and reset on a fake clock, then reads the saved
 * record and the bag back. Tests prepare state either through Bank and Items or by writing Record
 * directly, and the loops over cases begin each one from a blank record. Moving the clock with
 * ZoneTest::At is half of a reset: the passed moment is taken up when CheckDate runs, called by
 * hand or by the bank's own tick. The bag and the record are separate stores, so a break is
 * checked in both.
 */
#include "shop/piggy/deposit_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "engine/storage/store.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "shop/piggy/piggy_test_world.h"

namespace Orvane {
namespace {

using namespace piggy_testing;
using Quenra::UI::Util::time_testing::kDay;

using DepositControllerTest = PiggyWorld;

TEST_F(DepositControllerTest, AFreshBankStartsASevenDayCycle) {
    const std::int64_t now = Moment("2024-03-06 12:00:00 +08:00");
    Bank().Init();
    EXPECT_EQ(Bank().EndResetTime(), now + 7 * kDay);
    EXPECT_TRUE(Bank().IsValid());
    EXPECT_FALSE(Bank().CanCollect());
}

TEST_F(DepositControllerTest, SyncMovesThePendingCoinsIntoTheShownTotal) {
    Bank().Init();
    // Being full counts shown and pending coins together, 40 + 20 = 60, while breaking looks at
    // the shown 40 alone. The bank can therefore look full and still refuse to be broken until
    // Sync has run.
    Holding(40, 20);
    EXPECT_TRUE(Bank().IsFillToShow());
    EXPECT_FALSE(Bank().CanCollect());
    Bank().Sync();
    EXPECT_EQ(Bank().Process(), 60);
    EXPECT_EQ(Bank().CacheProcess(), 0);
    EXPECT_TRUE(Bank().CanCollect());
}

TEST_F(DepositControllerTest, BreakingSpendsFiftyCoinsAndKeepsTheRestShownUntilTheCycleEnds) {
    struct Case {
        const char* name;
        int shown, held;
        int shownAfter, heldAfter;
    };
    // The shown total loses fifty and stops at zero, so 60 leaves 10 and 40 leaves 0. The bag pays
    // fifty or nothing: 60 held leaves 10, while 30 or 40 stay as they are.
    const Case cases[] = {
        {"just full", 50, 50, 0, 0},
        {"sixty leaves ten", 60, 60, 10, 10},
        {"a bag short of fifty spends nothing", 50, 30, 0, 30},
        {"below fifty shows none", 40, 40, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing the count straight into the save sets it outright, where AddItem would add to
        // what the case before left.
        DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic["10"] = c.held;
        FreshCycle();
        Record().CurProcess = c.shown;
        Bank().BreakIt();
        EXPECT_TRUE(Record().IsBuy);
        EXPECT_FALSE(Bank().IsValid());
        EXPECT_FALSE(Bank().CanCollect());
        EXPECT_EQ(Bank().Process(), c.shownAfter);
        EXPECT_EQ(Items().GetItemCount(DepositController::kPiggyCoin), c.heldAfter);
        // The fake clock stands at noon on 6 March at +08:00, so the midnight that ends the break
        // is twelve hours on.
        EXPECT_EQ(Record().LastTime, Moment("2024-03-07 00:00:00 +08:00"));
    }
}

TEST_F(DepositControllerTest, ABrokenBankStartsItsNextCycleAtTheLocalMidnightAfterThePurchase) {
    struct Case {
        const char* name;
        const char* zone;
        const char* bought;
        const char* midnight;
    };
    // Each moment carries its own offset, so a change of offset overnight shows in the expected
    // stamp. On the fall-back day midnight comes 24.5 hours after the purchase at 00:30, which no
    // sum of local hours and minutes would give.
    const Case cases[] = {
        {"UTC", "UTC0", "2024-03-06 23:30:00 +00:00", "2024-03-07 00:00:00 +00:00"},
        {"UTC+8", "CST-8", "2024-03-06 23:30:00 +08:00", "2024-03-07 00:00:00 +08:00"},
        {"UTC-5", "EST5", "2024-03-06 23:30:00 -05:00", "2024-03-07 00:00:00 -05:00"},
        // a day of 23 hours: bought just after midnight, the cycle turns 23 hours later
        {"New York, spring forward", "EST5EDT,M3.2.0,M11.1.0", "2024-03-10 00:30:00 -05:00",
         "2024-03-11 00:00:00 -04:00"},
        {"New York, fall back", "EST5EDT,M3.2.0,M11.1.0", "2024-11-03 00:30:00 -04:00", "2024-11-04 00:00:00 -05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InZone(c.zone);
        ZoneTest::At(Moment(c.bought));
        FreshCycle();
        DataSaveManager::instance().GetData<PlayerSaveData>()->itemDic["10"] = 60;
        Record().CurProcess = 60;
        Bank().BreakIt();
        const std::int64_t midnight = Moment(c.midnight);
        EXPECT_EQ(Record().LastTime, midnight);
        // A second before midnight the bank is still broken and shows the 10 coins left of 60; a
        // second after, the record starts afresh.
        ZoneTest::At(midnight - 1);
        Bank().CheckDate();
        EXPECT_TRUE(Record().IsBuy);
        EXPECT_EQ(Bank().Process(), 10);
        ZoneTest::At(midnight + 1);
        Bank().CheckDate();
        EXPECT_FALSE(Record().IsBuy);
        EXPECT_EQ(Bank().Process(), 0);
        // The new cycle is counted from the moment of the check, not from the midnight that
        // allowed it, hence the extra second.
        EXPECT_EQ(Bank().EndResetTime(), midnight + 1 + 7 * kDay);
        // the bag keeps its coins: only the bank starts again
        EXPECT_EQ(Items().GetItemCount(DepositController::kPiggyCoin), 10);
    }
}

TEST_F(DepositControllerTest, TheCycleEndsSevenDaysAfterItStartedWhetherOrNotTheBankWasBroken) {
    const std::int64_t start = Moment("2024-03-06 12:00:00 +08:00");
    Bank().Init();
    Holding(30, 5);
    // Set by hand so that the last expectation can show the reset clearing it, which gives the new
    // cycle its own pop-up.
    Record().IsAutoPop = true;
    ZoneTest::At(start + 7 * kDay - 1);
    Bank().CheckDate();
    EXPECT_EQ(Bank().Process(), 30);
    ZoneTest::At(start + 7 * kDay + 1);
    Bank().CheckDate();
    EXPECT_EQ(Bank().Process(), 0);
    EXPECT_EQ(Bank().CacheProcess(), 0);
    EXPECT_FALSE(Record().IsAutoPop);
}

// A stamp written while the device clock ran ahead must not hold the bank broken, or the
// cycle running, for as long as the clock was ahead.
TEST_F(DepositControllerTest, StampsWrittenByAClockThatRanAheadCountAsReached) {
    struct Case {
        const char* name;
        bool broken;
        std::int64_t lastTimeAhead;   // after now
        std::int64_t resetTimeAhead;  // after now
        bool reset;
    };
    // How far ahead a stamp can properly lie tells the rows apart. The next midnight is about a
    // day off at most, so 12 hours stands and 30 days counts as reached. A cycle's end is seven
    // days off at most, so exactly seven days still runs.
    const Case cases[] = {
        {"broken, its midnight a month ahead", true, 30 * kDay, 3 * kDay, true},
        {"broken, its midnight tonight", true, 12 * 3600, 3 * kDay, false},
        {"the cycle's end a month ahead", false, 0, 30 * kDay, true},
        {"the cycle's end in seven days", false, 0, 7 * kDay, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t now = Moment("2024-03-06 12:00:00 +08:00");
        ZoneTest::At(now);
        Record() = PiggyBankData{};
        Record().IsBuy = c.broken;
        Record().CurProcess = 20;
        Record().LastTime = c.broken ? now + c.lastTimeAhead : 0;
        Record().LastResetTime = now + c.resetTimeAhead;
        Bank().CheckDate();
        // In the unbroken rows IsBuy is false from the start, so there the 20 shown coins decide
        // whether a reset took place.
        EXPECT_EQ(!Record().IsBuy && Bank().Process() == 0, c.reset);
        if (c.reset) {
            EXPECT_EQ(Bank().EndResetTime(), now + 7 * kDay);
        }
    }
}

TEST_F(DepositControllerTest, EverySpentUniversalCardAddsAPiggyCoinAlsoToABrokenBank) {
    Bank().Init();
    Items().AddItem(DepositController::kUniversalCard, 5, "test");
    Record().IsBuy = true;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Items().UseItem(DepositController::kUniversalCard, 1, "Prop"));
    // Item 1 is the control: spending two of it must add no coin, so the count stays at the three
    // cards used.
    Items().AddItem(1, 4, "test");
    ASSERT_TRUE(Items().UseItem(1, 2, "Spend"));
    StepFrames(2);
    EXPECT_EQ(Bank().CacheProcess(), 3);
    EXPECT_EQ(Items().GetItemCount(DepositController::kPiggyCoin), 3);
}

TEST_F(DepositControllerTest, TheFullBankPopsUpByItselfOncePerCycle) {
    Bank().Init();
    Holding(45, 0);
    EXPECT_FALSE(Bank().IsAutoPop());
    // Pending coins count towards the pop-up as well: 45 + 5 reaches the fifty exactly, and that
    // is enough.
    Record().CacheProcess = 5;
    EXPECT_TRUE(Bank().IsAutoPop());
    Bank().SetAutoPop();
    EXPECT_FALSE(Bank().IsAutoPop());
    EXPECT_TRUE(Bank().IsFillToShow());
    Record().IsBuy = true;
    EXPECT_FALSE(Bank().IsFillToShow());
}

TEST_F(DepositControllerTest, TheCheckRunsEverySecondAndTellsTheLobby) {
    int updates = 0;
    PubSubManager::instance().Register(GameGlobalEventConfig::EventID_Home_UpdateBtn, 4242,
                                       PlainHandler([&updates] { ++updates; }, this, 1));
    const std::int64_t start = Moment("2024-03-06 12:00:00 +08:00");
    Bank().Init();
    Holding(12, 0);
    ZoneTest::At(start + 7 * kDay + 1);
    // One and a half seconds leave room for one tick of the check but not two, so exactly one
    // update is expected.
    AdvanceTime(1.5f);
    EXPECT_EQ(Bank().Process(), 0);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(Log().Contains("猪猪刷新！"));
}

}  // namespace
}  // namespace Orvane
