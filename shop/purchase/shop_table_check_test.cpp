/*
 * Tests the load check and the reward helpers on small tables written as JSON, then runs the check
 * on the table the game loads itself. Each test puts its rows in place first, as CheckShopTable,
 * Row and the shop controller all work from the current global table. Findings are checked twice
 * where it matters, in the returned report and in the log.
 */
#include "shop/purchase/shop_table_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "shop/purchase/shop_test_world.h"

namespace Orvane {
namespace {

using namespace shop_testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ShopTableTest = ShopWorld;

// Rows with lists that fail to pair: three reward ids and two counts, a bonus with one
// count too many, and a good row beside them.
constexpr char kUnpaired[] = R"({"game_shop":[
  {"id":3002,"PayType":9000,"ShopType":[3],"IAPId":"a","RewardType":[1,3,6],"RewardAmount":[100,2]},
  {"id":5001,"PayType":9000,"ShopType":[3],"IAPId":"b","RewardType":[1],"RewardAmount":[100],
   "FirstRewardType":[1],"FirstRewardAmount":[100,5]},
  {"id":5002,"PayType":9000,"ShopType":[3],"IAPId":"c","RewardType":[1,3],"RewardAmount":[220,1],
   "FirstRewardType":[0],"FirstRewardAmount":[]}]})";

TEST_F(ShopTableTest, RewardListsThatFailToPairGrantNothingAndAreReportedAtLoad) {
    UseRows(kUnpaired);
    const ShopTableReport report = CheckShopTable(GameConfig::ConfigData::game_shop->GetAllNoSort());
    // 5002 is not reported although it has one bonus id and no counts: its first bonus id is 0, so
    // the counts are not compared.
    EXPECT_THAT(report.unpairedRewards, ElementsAre(3002, 5001));
    EXPECT_TRUE(Log().Contains("shop row 3002: reward ids and counts do not pair"));

    // granted blindly before: now nothing, and the row is named
    EXPECT_THAT(RowRewards(Row(3002), 2), IsEmpty());
    EXPECT_TRUE(Log().Contains("shop row 3002: rewards lists 3 ids and 2 counts; nothing granted"));
    EXPECT_THAT(RowFirstRewards(Row(5001)), IsEmpty());
    EXPECT_TRUE(Log().Contains("shop row 5001: first-purchase rewards lists 1 ids and 2 counts; nothing granted"));

    // A faulty bonus does not block the main rewards of the same row: 100 for one unit becomes 300
    // for three.
    EXPECT_THAT(RowRewards(Row(5001), 3), ElementsAre(RewardInfo{1, 300, 0}));
    EXPECT_THAT(RowRewards(Row(5002), 1), ElementsAre(RewardInfo{1, 220, 0}, RewardInfo{3, 1, 0}));
    // Zero units keep both entries with a count of 0, so the result is not an empty list.
    EXPECT_THAT(RowRewards(Row(5002), 0), ElementsAre(RewardInfo{1, 0, 0}, RewardInfo{3, 0, 0}));
    // a first entry of 0 pays no bonus
    EXPECT_THAT(RowFirstRewards(Row(5002)), IsEmpty());
}

// A subscription whose length does not read was sold, paid and dropped within a second.
TEST_F(ShopTableTest, ASubscriptionWhoseLengthDoesNotReadIsNeverOffered) {
    struct Case {
        const char* lifeTime;
        bool offered;
    };
    // 3153600000 is above the 32-bit limit of 2147483647 and must still read, while the twenty
    // nines exceed 64 bits and must not. Blanks around the digits are fine; units, exponents, zero
    // and negative values are refused.
    const Case cases[] = {{"604800", true},  {" 2592000 ", true}, {"3153600000", true}, {"90 days", false},
                          {"", false},       {"0", false},        {"-5", false},       {"1e6", false},
                          {"99999999999999999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lifeTime);
        // The text goes into the JSON as it stands, so a case must not hold quotes or backslashes.
        const std::string rows = std::string(R"({"game_shop":[{"id":4003,"PayType":9001,"ShopType":[3],"LifeTime":")") +
                                 c.lifeTime + R"(","IAPId":"s"}]})";
        UseRows(rows.c_str());
        // Called after the rows are swapped in each round, so that the refused rows are worked out
        // from the new table.
        ShopController::instance().init();
        EXPECT_EQ(ShopController::instance().CheckCanBuy(Row(4003)), c.offered);
        EXPECT_EQ(ShopController::instance().CheckGiftPackCanBuy(4003), c.offered);
        EXPECT_EQ(ShopController::instance().RefusedRows().contains(4003), !c.offered);
        // The length stands in quotes inside the message, so a line logged for an earlier case
        // cannot match this one: "0" is not found in a line about "-5".
        EXPECT_EQ(Log().Contains(std::string("shop row 4003: subscription length \"") + c.lifeTime +
                                 "\" is no number of seconds; the row is not offered"),
                  !c.offered);
    }
    // a one-off row needs no length
    UseRows(R"({"game_shop":[{"id":3003,"PayType":9000,"ShopType":[3],"IAPId":"o"}]})");
    ShopController::instance().init();
    EXPECT_TRUE(ShopController::instance().CheckCanBuy(Row(3003)));
}

TEST_F(ShopTableTest, RowsThatShareAStoreProductAreWarnedAbout) {
    // 5002 has an empty store id and 5003 has none at all; the two must not be reported as sharing
    // a product.
    UseRows(R"({"game_shop":[
      {"id":3002,"PayType":9000,"IAPId":"pack_a"},{"id":3003,"PayType":9000,"IAPId":"pack_b"},
      {"id":16001,"PayType":9000,"IAPId":"pack_a"},{"id":5002,"PayType":1,"IAPId":""},{"id":5003,"PayType":1}]})");
    const ShopTableReport report = CheckShopTable(GameConfig::ConfigData::game_shop->GetAllNoSort());
    ASSERT_EQ(report.sharedProductIds.size(), 1u);
    EXPECT_EQ(report.sharedProductIds[0].first, "pack_a");
    // The ids keep table order, which the warning relies on when it speaks of the first row.
    EXPECT_THAT(report.sharedProductIds[0].second, ElementsAre(3002, 16001));
    EXPECT_TRUE(Log().Contains("store product pack_a is named by shop rows 3002, 16001: a purchase of it books the first"));
}

TEST_F(ShopTableTest, TheShippedShopTableIsClean) {
    // Drops the fixture's rows, so that what is checked below comes from Step1.
    GameConfig::ConfigData::game_shop.reset();
    bool done = false;
    GameConfig::ConfigData::Step1([&] { done = true; });
    // Loading reports back through a callback, so the world is stepped until the flag is set or
    // the limit of 400 is reached. ASSERT ends the test there, before the table pointer is used.
    ASSERT_TRUE(StepUntil([&] { return done; }, 400));
    const ShopTableReport report = CheckShopTable(GameConfig::ConfigData::game_shop->GetAllNoSort());
    EXPECT_THAT(report.unpairedRewards, IsEmpty());
    EXPECT_THAT(report.badLifeTime, IsEmpty());
    EXPECT_THAT(report.sharedProductIds, IsEmpty());
}

}  // namespace
}  // namespace Orvane
