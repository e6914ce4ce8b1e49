/*
 * Pins the edges of the purchase arithmetic with one table of cases per function, each printing
 * its input when it fails. No logger, save data or table is set up, as the functions depend on
 * their arguments alone.
 */
#include "shop/purchase/purchase_numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace Orvane {
namespace {

TEST(PurchaseNumbersTest, AQuantityBelowOneIsOneUnit) {
    const struct {
        int quantity;
        int units;
    } cases[] = {{0, 1}, {-3, 1}, {INT_MIN, 1}, {1, 1}, {3, 3}, {150, 150}};
    for (const auto& c : cases) EXPECT_EQ(PurchaseNumbers::Units(c.quantity), c.units) << c.quantity;
}

// 70000 x 70000 is 4,900,000,000, past INT_MAX, so it is held there; the INT_MIN row checks the
// lower bound, and -5 x 3 that a negative amount in range is left alone.
TEST(PurchaseNumbersTest, CountsTimesUnitsHoldToTheIntRange) {
    const struct {
        int amount;
        int units;
        int product;
    } cases[] = {{100, 3, 300}, {500, 1, 500}, {INT_MAX, 2, INT_MAX}, {70000, 70000, INT_MAX}, {-5, 3, -15},
                 {INT_MIN, 2, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(PurchaseNumbers::Times(c.amount, c.units), c.product) << c.amount << "x" << c.units;
}

// The limit itself is still seconds; one more is divided by 1000, and the remainder is dropped.
TEST(PurchaseNumbersTest, PurchaseTimesAboveTenBillionAreMilliseconds) {
    const struct {
        std::int64_t time;
        std::int64_t seconds;
    } cases[] = {{0, 0}, {1710054000, 1710054000}, {10000000000, 10000000000}, {10000000001, 10000000},
                 {1710054000123, 1710054000}};
    for (const auto& c : cases) EXPECT_EQ(PurchaseNumbers::Seconds(c.time), c.seconds) << c.time;
}

// At 95 days, 95 / 30 is 3 full periods, so the end is the fourth, day 120. An end equal to `now`
// has passed already: day 30 gives day 60.
TEST(PurchaseNumbersTest, ASubscriptionEndRollsToTheFirstRenewalAfterNow) {
    const std::int64_t day = 86400;
    const struct {
        std::int64_t buyDay, life, now, end;
    } cases[] = {{1000, 30 * day, 1000, 1000 + 30 * day},
                 {1000, 30 * day, 1000 + 30 * day - 1, 1000 + 30 * day},
                 {1000, 30 * day, 1000 + 30 * day, 1000 + 60 * day},
                 {1000, 30 * day, 1000 + 95 * day, 1000 + 120 * day},
                 {1000, 30 * day, 0, 1000 + 30 * day},  // a clock behind the purchase
                 {1000, 0, 5000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PurchaseNumbers::RenewedEnd(c.buyDay, c.life, c.now), c.end) << c.now - c.buyDay;
}

}  // namespace
}  // namespace Orvane
