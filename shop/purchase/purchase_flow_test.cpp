#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config/tesk_config.h"
#include "framework/time/timer_util.h"
#include "shop/purchase/purchase_test_world.h"

namespace Orvane {
namespace {

using namespace shop_testing;

class PurchaseFlowTest : public PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        At(1710054000);
    }
};

TEST_F(PurchaseFlowTest, AStorePackIsGrantedBookedAndAcknowledgedOnce) {
    Start();
    AdvanceTime(3.0f);
    int callbacks = 0;
    Shop().Buy(Row(5002), [&](const GameConfig::Game_ShopCfg& row) { callbacks += row.id == 5002 ? 1 : 100; }, "Shop");
    AdvanceTime(2.0f);
    EXPECT_EQ(Held(1), 220);
    EXPECT_EQ(Shop().CheckOrderNum("5002"), 1);
    EXPECT_EQ(Record().total_pay_num, 1);
    EXPECT_EQ(callbacks, 1);
    ASSERT_EQ(Record().purchaseTokens.size(), 1u);
    EXPECT_EQ(Record().purchaseTokens[0].state, PurchaseTokenEntry::kAcknowledged);
    EXPECT_EQ(Record().purchaseTokens[0].shopId, 5002);
    EXPECT_TRUE(Log().Contains("desktop sdk: acknowledged order"));
    // the token shows only masked
    EXPECT_FALSE(Log().Contains(Record().purchaseTokens[0].token));
}

TEST_F(PurchaseFlowTest, ACurrencyRowIsPaidWithExactlyTheCountHeldAndNotOneShort) {
    Start();
    int callbacks = 0;
    ItemController::instance().AddItem(1, 299, "test");
    Shop().Buy(Row(5003), [&](const GameConfig::Game_ShopCfg&) { ++callbacks; }, "Shop");
    EXPECT_TRUE(Log().Contains("星星 数量不足"));
    EXPECT_EQ(Held(1), 299);
    EXPECT_EQ(Shop().CheckOrderNum("5003"), 0);
    EXPECT_EQ(callbacks, 0);
    ItemController::instance().AddItem(1, 1, "test");
    // no callback this time: the stored one runs
    Shop().Buy(Row(5003), nullptr, "Shop");
    EXPECT_EQ(Held(1), 0);
    EXPECT_EQ(Held(3), 1);
    EXPECT_EQ(Shop().CheckOrderNum("5003"), 1);
    EXPECT_EQ(callbacks, 1);
    // a currency purchase is no store purchase
    EXPECT_EQ(Record().total_pay_num, 0);
}

TEST_F(PurchaseFlowTest, UnitsMultiplyTheRewardsAndTheFirstBonusIsPaidOnce) {
    TeskConfig::data().PURCHASE_FIRST_REWARD = 1;
    Start();
    const struct {
        int quantity;
        int units;
        int stars;  // after this purchase
    } cases[] = {{3, 3, 100 * 3 + 100}, {0, 1, 400 + 100}, {-2, 1, 500 + 100}, {1, 1, 600 + 100}};
    int n = 0;
    for (const auto& c : cases) {
        PayInfo info{"p5001", 1710054000123, c.quantity, "token-units-" + std::to_string(++n)};
        Shop().OnStorePurchase(info);
        EXPECT_EQ(Held(1), c.stars) << c.quantity;
        EXPECT_EQ(Record().total_pay_num, n) << c.quantity;
    }
    EXPECT_EQ(Shop().CheckOrderNum("5001"), 3 + 1 + 1 + 1);
}

TEST_F(PurchaseFlowTest, ATokenAnsweredAgainIsGrantedOnceAndAcknowledgedAgain) {
    Start();
    const PayInfo info{"p5002", 1710054000, 1, "token-twice-0001"};
    Shop().OnStorePurchase(info);
    Shop().OnStorePurchase(info);
    EXPECT_EQ(Held(1), 220);
    EXPECT_EQ(Shop().CheckOrderNum("5002"), 1);
    EXPECT_EQ(Record().total_pay_num, 1);
    EXPECT_TRUE(Log().Contains("was granted before"));
}

TEST_F(PurchaseFlowTest, ALiveSubscriptionTimeInMillisecondsEndsAfterItsLength) {
    Start();
    const std::int64_t now = 1710054000;
    Shop().OnStorePurchase(PayInfo{"p4002", now * 1000 + 250, 1, "token-subscription-01"});
    ASSERT_NE(Shop().CheckSubscribe(4002), nullptr);
    EXPECT_EQ(Shop().CheckSubscribe(4002)->buyDay, now);
    EXPECT_EQ(Shop().CheckSubscribe(4002)->endTime, now + 2592000);
    EXPECT_TRUE(Shop().IsNotAD());
}

TEST_F(PurchaseFlowTest, TheLapsedSubscriptionEndsOnTheServerClockWhateverTheDeviceSays) {
    const std::int64_t now = 1710054000;
    Shop().init();
    Subscribe(4002, now + 10);
    // the device clock a year behind, the server past the end
    At(now - 365 * 86400);
    ASSERT_TRUE(Quenra::UI::Util::TimerUtil::SetServerTimeStamp(now + 20));
    Shop().TimerCallback();
    EXPECT_EQ(Shop().CheckSubscribe(4002), nullptr);
}

}  // namespace
}  // namespace Orvane
