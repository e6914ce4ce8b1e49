#include "events/seasonal/supply/unlimit_supply_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/seasonal/supply/supply_install.h"
#include "events/seasonal/supply/supply_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using namespace supply_testing;
using Ev = GameGlobalEventConfig;

constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

class UnlimitSupplyTest : public SupplyWorld {
protected:
    static void At(const char* moment) { ZoneTest::At(Stamp(moment)); }
    // The store's paid answer for a row, booked as the shop books every purchase.
    void Paid(int shopId) {
        ShopController::instance().buyCharge(*GameConfig::ConfigData::game_shop->GetById(shopId));
        StepFrames(1);
    }
    void NewDay() {
        PubSubManager::instance().Publish(Ev::EventId_NewDaily);
        StepFrames(1);
    }
};

// Ids beyond the table loop over steps 13 on; the remainder keeps the dividend's sign, so a
// table shorter than 30 rows reads ids just past its end from lower rows.
TEST_F(UnlimitSupplyTest, ConvertIdLoopsBeyondTheTableWithTheDividendsSign) {
    struct Case {
        int rows;
        int id;
        int converted;
    };
    const Case cases[] = {
        {30, 1, 1},   {30, 12, 12}, {30, 30, 30}, {30, 31, 13}, {30, 48, 30}, {30, 49, 13},
        {30, 66, 30}, {30, 67, 13}, {24, 24, 24}, {24, 25, 7},  {24, 30, 12}, {24, 31, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, id " + std::to_string(c.id));
        Tables(c.rows);
        StartAt("2024-03-11 10:00:00 +08:00");
        EXPECT_EQ(Supply().ConvertId(c.id), c.converted);
    }
}

TEST_F(UnlimitSupplyTest, ClaimingTheLastStepLoopsBackToStepThirteen) {
    StartAt("2024-03-11 10:00:00 +08:00");
    Record().curSupplyId = 30;
    const int before = Stars();
    Supply().ClaimCurrentStep();
    EXPECT_EQ(Stars() - before, 300);
    EXPECT_EQ(Supply().CurSupplyId(), 13);
    EXPECT_EQ(Supply().GetAllShopId(), std::vector<int>{14003});  // steps 13 to 18 shown, 15 sold
    EXPECT_EQ(Supply().SuppleLevel(), 1);
}

// A full bar opens the box once and drops what lies beyond it.
TEST_F(UnlimitSupplyTest, AFullBarOpensTheBoxAndStartsAgainFromZero) {
    StartAt("2024-03-11 10:00:00 +08:00");
    Record().curScore = 20;
    Supply().ClaimCurrentStep();
    ASSERT_TRUE(Supply().IsBoxFull());
    const int stars = Stars();
    EXPECT_EQ(Supply().OpenBox().size(), 2u);
    EXPECT_EQ(Stars() - stars, 100);
    EXPECT_EQ(Cards(), 2);
    EXPECT_EQ(Record().curScore, 0);
    EXPECT_TRUE(Supply().OpenBox().empty());
}

TEST_F(UnlimitSupplyTest, TheEntranceShowsFromMondayToFridayOnly) {
    struct Case {
        const char* now;
        bool shown;
    };
    const Case cases[] = {
        {"2024-03-11 00:00:00 +08:00", true},  {"2024-03-15 23:59:59 +08:00", true},
        {"2024-03-16 00:00:00 +08:00", false}, {"2024-03-17 23:59:59 +08:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        StartAt(c.now);
        EXPECT_EQ(Supply().IsShowUnlimitSupplyEnter(), c.shown);
    }
}

// The chain starts again at local Monday midnight in every zone, a week of a clock change
// included; the owner's own tick finds the reset point without the new-day message.
TEST_F(UnlimitSupplyTest, TheWeeklyResetFallsOnLocalMondayMidnight) {
    struct Case {
        const char* zone;
        const char* friday;
        const char* sundayLate;
        const char* monday;
    };
    const Case cases[] = {
        {kShanghai, "2024-03-08 12:00:00 +08:00", "2024-03-10 23:59:59 +08:00", "2024-03-11 00:00:00 +08:00"},
        {kBogota, "2024-03-08 12:00:00 -05:00", "2024-03-10 23:59:59 -05:00", "2024-03-11 00:00:00 -05:00"},
        // the clocks go forward on that Sunday: Saturday to Monday is 47 hours
        {kNewYork, "2024-03-08 12:00:00 -05:00", "2024-03-10 23:59:59 -04:00", "2024-03-11 00:00:00 -04:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        InZone(c.zone);
        Record() = UnlimitSupplySaveData{};
        StartAt(c.friday);
        Supply().ClaimCurrentStep();
        Supply().ClaimCurrentStep();
        At(c.sundayLate);
        AdvanceTime(1.5f);
        EXPECT_EQ(Supply().CurSupplyId(), 3) << "not before Monday";
        At(c.monday);
        AdvanceTime(1.5f);
        EXPECT_EQ(Supply().CurSupplyId(), 1);
        EXPECT_EQ(Record().curScore, 0);
        EXPECT_EQ(Supply().SuppleLevel(), 0);
        EXPECT_EQ(Record().lastRestDataTime, Stamp(c.monday));
        NewDay();
        Supply().ClaimCurrentStep();
        NewDay();
        EXPECT_EQ(Supply().CurSupplyId(), 2) << "one reset a Monday";
        EXPECT_TRUE(Supply().IsShowUnlimitSupplyEnter());
    }
}

// The app closed on Friday and opened again on Wednesday: the reset is made at start, without
// waiting for a new-day message.
TEST_F(UnlimitSupplyTest, AStartAfterAMissedMondayResets) {
    StartAt("2024-03-08 12:00:00 +08:00");
    Supply().ClaimCurrentStep();
    StartAt("2024-03-13 09:00:00 +08:00");
    EXPECT_EQ(Supply().CurSupplyId(), 1);
    EXPECT_TRUE(Supply().IsShowUnlimitSupplyEnter());
}

// An order met again after the chain moved grants the step that sold its row among those
// shown, and moves the chain only when that step is the current one.
TEST_F(UnlimitSupplyTest, ARecoveredOrderGrantsTheStepThatSoldItsRow) {
    struct Case {
        const char* name;
        int current;
        int shopId;
        int stars;
        int cards;
        int after;
    };
    const Case cases[] = {
        {"bought step current", 4, 14001, 40, 0, 5},
        {"after a weekly reset, step 4 shown later", 1, 14001, 40, 0, 1},
        {"step 9 shown, step 4 current", 4, 14002, 90, 0, 4},
        // no shown step sells it: the row's own rewards only
        {"sold by no shown step", 1, 14003, 0, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt("2024-03-11 10:00:00 +08:00");
        Record().curSupplyId = c.current;
        const int stars = Stars();
        const int cards = Cards();
        Paid(c.shopId);
        EXPECT_EQ(Stars() - stars, c.stars);
        EXPECT_EQ(Cards() - cards, c.cards);
        EXPECT_EQ(Supply().CurSupplyId(), c.after);
    }
}

TEST_F(UnlimitSupplyTest, AnOrderBoughtBeforeTheWeeklyResetGrantsTheBoughtStep) {
    StartAt("2024-03-15 20:00:00 +08:00");
    Record().curSupplyId = 4;
    Record().SaveData();
    // the store's sheet was open when the app died; the order comes back next Monday
    StartAt("2024-03-18 08:00:00 +08:00");
    ASSERT_EQ(Supply().CurSupplyId(), 1);
    const int stars = Stars();
    Paid(14001);
    EXPECT_EQ(Stars() - stars, 40) << "step 4's rewards, not step 1's";
    EXPECT_EQ(Supply().CurSupplyId(), 1);
}

// The purchase's reward page shows the bought step once, after its commit.
TEST_F(UnlimitSupplyTest, APaidStepQueuesItsRewardPageOnce) {
    StartAt("2024-03-11 10:00:00 +08:00");
    Record().curSupplyId = 4;
    Paid(14001);
    EXPECT_TRUE(Supply().TakeBoughtRewards(14001).empty()) << "taken by the reward page";
    EXPECT_EQ(Supply().CurSupplyId(), 5);
}

}  // namespace
}  // namespace Orvane
