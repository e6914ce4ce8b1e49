/*
 * Runs the shop in one process and checks what a purchase leaves in the inventory, the order
 * counts and the token list. Some tests buy through the desktop store and advance time until its
 * answer arrives; others hand the shop a PayInfo or a list directly, to control token, quantity
 * and time. The later tests cover the store's two lists, owned and unacknowledged purchases, which
 * decide whether a subscription is held and which tokens are dropped. Item 1 is the star count and
 * item 3 the cards.
 */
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
        // The tests that need the current time repeat this number as now, so they have to change
        // with it.
        At(1710054000);
    }
};

TEST_F(PurchaseFlowTest, AStorePackIsGrantedBookedAndAcknowledgedOnce) {
    Start();
    AdvanceTime(3.0f);
    int callbacks = 0;
    // A callback for the wrong row would add 100, so the expected 1 proves both a single call and
    // the right row.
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
    // One short of the price: 299 stars must be refused untouched, and one more makes 300, which
    // the second try spends down to zero.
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
    // This call comes from the callback given with the refused purchase, which the shop kept and
    // used when the second Buy brought none.
    EXPECT_EQ(callbacks, 1);
    // a currency purchase is no store purchase
    EXPECT_EQ(Record().total_pay_num, 0);
}

TEST_F(PurchaseFlowTest, UnitsMultiplyTheRewardsAndTheFirstBonusIsPaidOnce) {
    TeskConfig::data().PURCHASE_FIRST_REWARD = 1;
    Start();
    // The star totals run on from case to case: 3 * 100 + 100 bonus = 400, then 500, 600 and 700.
    // Quantities of 0 and -2 count as one unit.
    const struct {
        int quantity;
        int units;
        int stars;  // after this purchase
    } cases[] = {{3, 3, 100 * 3 + 100}, {0, 1, 400 + 100}, {-2, 1, 500 + 100}, {1, 1, 600 + 100}};
    int n = 0;
    for (const auto& c : cases) {
        // A new token for each purchase, because a repeated one would be taken as already granted.
        PayInfo info{"p5001", 1710054000123, c.quantity, "token-units-" + std::to_string(++n)};
        Shop().OnStorePurchase(info);
        EXPECT_EQ(Held(1), c.stars) << c.quantity;
        EXPECT_EQ(Record().total_pay_num, n) << c.quantity;
    }
    // The order count adds up units, 3 + 1 + 1 + 1 = 6, while total_pay_num has counted four
    // purchases.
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
    // The time is in milliseconds with 250 left over, and buyDay must come out as whole seconds,
    // 1710054000. The end is then 2592000 seconds, or 30 days, later.
    Shop().OnStorePurchase(PayInfo{"p4002", now * 1000 + 250, 1, "token-subscription-01"});
    ASSERT_NE(Shop().CheckSubscribe(4002), nullptr);
    EXPECT_EQ(Shop().CheckSubscribe(4002)->buyDay, now);
    EXPECT_EQ(Shop().CheckSubscribe(4002)->endTime, now + 2592000);
    EXPECT_TRUE(Shop().IsNotAD());
}

TEST_F(PurchaseFlowTest, TheLapsedSubscriptionEndsOnTheServerClockWhateverTheDeviceSays) {
    const std::int64_t now = 1710054000;
    Shop().init();
    // Ends ten seconds after now. The server is then set ten seconds past that end, while the
    // device clock would still give the subscription about a year.
    Subscribe(4002, now + 10);
    // the device clock a year behind, the server past the end
    At(now - 365 * 86400);
    ASSERT_TRUE(Quenra::UI::Util::TimerUtil::SetServerTimeStamp(now + 20));
    Shop().TimerCallback();
    EXPECT_EQ(Shop().CheckSubscribe(4002), nullptr);
}

TEST_F(PurchaseFlowTest, AProductSoldByTwoRowsIsBookedAgainstTheRowBought) {
    Start();
    AdvanceTime(3.0f);
    Shop().Buy(Row(5004), nullptr, "Shop");
    AdvanceTime(2.0f);
    EXPECT_EQ(Shop().CheckOrderNum("5004"), 1);
    // Rows 5002 and 5004 sell the same product, so the product id alone cannot tell them apart.
    // Booking the wrong one would show here and as 220 stars.
    EXPECT_EQ(Shop().CheckOrderNum("5002"), 0);
    EXPECT_EQ(Held(3), 4);
    EXPECT_EQ(Held(1), 0);
}

TEST_F(PurchaseFlowTest, ASheetClosedWithoutPayingDoesNotDecideTheRowOfTheNextPurchase) {
    auto declining = StoreOptions();
    declining.purchases = eng::host::DesktopHostOptions::Purchases::Cancel;
    Start(declining);
    AdvanceTime(3.0f);
    Shop().Buy(Row(5004), nullptr, "Shop");
    AdvanceTime(2.0f);
    EXPECT_TRUE(Log().Contains("购买失败：purchase canceled by the player"));
    // Only the host is replaced, by one that pays; the shop keeps its state, so a row left over
    // from the cancelled purchase would still be there to mislead the next booking.
    eng::host::Install(eng::host::MakeDesktopHost(StoreOptions()));
    Shop().Buy(Row(5002), nullptr, "Shop");
    AdvanceTime(2.0f);
    EXPECT_EQ(Shop().CheckOrderNum("5002"), 1);
    EXPECT_EQ(Shop().CheckOrderNum("5004"), 0);
    EXPECT_EQ(Held(1), 220);
}

TEST_F(PurchaseFlowTest, AnOrderBothOwnedAndUnacknowledgedIsGrantedOnceAndAcknowledged) {
    Start();
    const PayInfo owned{"p4002", 1710000000000, 1, "token-owned-and-open"};
    // The same token comes in three times, by both lists and then by the first again. Whichever
    // comes first makes the grant, and the others must find it recorded.
    Shop().onShopPurchase({owned});
    Shop().OnUnAckPurchaseListReceived({{"token-owned-and-open", "p4002", 1}});
    Shop().onShopPurchase({owned});
    EXPECT_EQ(Held(1), 50);
    EXPECT_EQ(Record().total_pay_num, 1);
    EXPECT_EQ(Shop().CheckOrderNum("4002"), 1);
    ASSERT_EQ(Record().purchaseTokens.size(), 1u);
    EXPECT_EQ(Record().purchaseTokens[0].state, PurchaseTokenEntry::kAcknowledged);
    EXPECT_TRUE(Log().Contains("desktop sdk: ackPurchase"));
}

// A subscription granted before is only held again: no second grant, booking or count, its
// end rolled to the first renewal after now; it ends when an answer stops listing it, and
// only then (a failed query is no answer).
TEST_F(PurchaseFlowTest, ARestoredSubscriptionIsHeldExactlyWhileTheStoreListsIt) {
    const std::int64_t now = 1710054000;
    const std::int64_t bought = now - 70 * 86400;  // two 30-day renewals ago, and some
    // The token is already recorded as acknowledged, so the store's listing below must be taken as
    // a restore and not as a new order.
    Record().purchaseTokens.push_back(
        PurchaseTokenEntry{"token-sub-0001", "p4002", 4002, 1, PurchaseTokenEntry::kAcknowledged, bought, bought});
    Record().total_pay_num = 1;
    Subscribe(4002, bought + 2592000);  // lapsed
    Start();
    Shop().onShopPurchase({PayInfo{"p4002", bought * 1000, 1, "token-sub-0001"}});
    ASSERT_NE(Shop().CheckSubscribe(4002), nullptr);
    // Renewals fall 30, 60 and 90 days after the purchase. At 70 days the first two are past, so
    // the end moves to the third, 20 days from now.
    EXPECT_EQ(Shop().CheckSubscribe(4002)->endTime, bought + 3 * 2592000);
    EXPECT_GT(Shop().CheckSubscribe(4002)->endTime, now);
    EXPECT_EQ(Held(1), 0);
    EXPECT_EQ(Record().total_pay_num, 1);
    // The saved order list was left empty, so any count above zero would mean the restore had been
    // booked as a purchase.
    EXPECT_EQ(Shop().CheckOrderNum("4002"), 0);
    Shop().TimerCallback();
    EXPECT_TRUE(Shop().IsNotAD());
    // another owned purchase listed, this one not: it ends
    Shop().onShopPurchase({PayInfo{"p2002", now, 1, "token-other-0001"}});
    EXPECT_FALSE(Shop().IsNotAD());
}

TEST_F(PurchaseFlowTest, AnEmptyOwnedListEndsASubscriptionAndNoAnswerKeepsIt) {
    const std::int64_t now = 1710054000;
    Start();
    Shop().OnStorePurchase(PayInfo{"p4002", now, 1, "token-sub-0002"});
    ASSERT_TRUE(Shop().IsNotAD());
    // the unacknowledged orders answered, the owned list never did
    Shop().OnUnAckPurchaseListReceived({});
    // An empty unacknowledged list says nothing about ownership, so the subscription stays until
    // the owned list itself comes back empty.
    EXPECT_TRUE(Shop().IsNotAD());
    Shop().onShopPurchase({});
    EXPECT_FALSE(Shop().IsNotAD());
}

TEST_F(PurchaseFlowTest, TokensTheStoreHasNotListedForThirtyDaysArePruned) {
    const std::int64_t now = 1710054000;
    const std::int64_t day = 86400;
    auto entry = [](const char* token, const char* state, std::int64_t listed) {
        return PurchaseTokenEntry{token, "p5002", 5002, 1, state, listed, listed};
    };
    // Four tokens around the 30-day limit: acknowledged and unlisted for 31 days, equally old but
    // listed again below, 29 days old, and 31 days old but only received. Only the first may go,
    // as a received token is kept whatever its age.
    Record().purchaseTokens = {entry("token-old-unlisted", PurchaseTokenEntry::kAcknowledged, now - 31 * day),
                               entry("token-old-listed", PurchaseTokenEntry::kAcknowledged, now - 31 * day),
                               entry("token-recent", PurchaseTokenEntry::kAcknowledged, now - 29 * day),
                               entry("token-old-received", PurchaseTokenEntry::kReceived, now - 31 * day)};
    Record().orderList["5002"] = 3;
    Start();
    // one answer alone prunes nothing: the other may still list a token
    Shop().onShopPurchase({PayInfo{"p5002", now, 1, "token-old-listed"}});
    EXPECT_EQ(Record().purchaseTokens.size(), 4u);
    Shop().OnUnAckPurchaseListReceived({});
    std::vector<std::string> kept;
    for (const auto& e : Record().purchaseTokens) kept.push_back(e.token);
    // The survivors keep their order, which is why the next check can find the relisted token at
    // index 0, its date moved up to now.
    EXPECT_EQ(kept, (std::vector<std::string>{"token-old-listed", "token-recent", "token-old-received"}));
    EXPECT_EQ(Record().purchaseTokens[0].lastListed, now);
}

TEST_F(PurchaseFlowTest, TheLogShowsProductsAndUnitsWithTheTokenMasked) {
    Start();
    AdvanceTime(3.0f);
    Shop().Buy(Row(5002), nullptr, "Shop");
    AdvanceTime(2.0f);
    ASSERT_EQ(Record().purchaseTokens.size(), 1u);
    const std::string token = Record().purchaseTokens[0].token;
    // The masked form is the first four characters, three dots and the last four.
    EXPECT_TRUE(Log().Contains("购买成功：p5002  数量: 1  Token: " + token.substr(0, 4) + "..." +
                               token.substr(token.size() - 4)));
    EXPECT_FALSE(Log().Contains(token));
    EXPECT_FALSE(Log().Contains("orderId"));
}

}  // namespace
}  // namespace Orvane
