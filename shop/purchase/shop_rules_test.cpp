/*
 * Pins the shop's rules by setting the clock, the zone and the save record, calling a rule
 * directly and comparing its answer. Purchases are imitated by writing orderList, subscribeList or
 * the totals, not by going through Buy. Time moves when a test calls At, and the one-second tick
 * is called by hand, so a subscription or a pack's period ends at a chosen second. Where a test
 * needs the lists and period ends that start-up prepares, it calls init first.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/config/tesk_config.h"
#include "engine/system/calendar.h"
#include "engine/system/clock.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_util.h"
#include "framework/widgets/red_point.h"
#include "shop/purchase/shop_ids.h"
#include "shop/purchase/shop_test_world.h"

namespace Orvane {
namespace {

using namespace shop_testing;
using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::EventPeriod;
using Quenra::UI::Util::time_testing::kDay;
using Quenra::UI::Util::time_testing::kHour;

using ShopRulesTest = ShopWorld;

// Text that does not parse becomes 0 without a failure of its own, so a mistyped time shows up as
// an odd mismatch further on.
std::int64_t S(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }

// These are POSIX zone strings, whose sign is the reverse of the usual offset: CST-8 is UTC+8 and
// EST5 is UTC-5. The New York string adds daylight time from the second Sunday of March to the
// first Sunday of November.
constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

TEST_F(ShopRulesTest, CheckCanBuyFollowsTheLimitsOfEachIdFamily) {
    At(S("2024-03-10 15:00:00 +08:00"));
    const std::int64_t later = S("2024-04-10 00:00:00 +08:00");
    struct Case {
        const char* name;
        std::map<std::string, int> orders;
        std::vector<int> subscriptions;
        int row;
        bool canBuy;
    };
    // The columns are the name, the booked orders, the subscriptions held, the row asked about and
    // the expected answer. A group is the id rounded down to a thousand, so 3001 and 3002 share
    // group 3000, and 4001 and 4003 share 4000.
    const std::vector<Case> cases = {
        {"once per id, never booked", {}, {}, 2001, true},
        {"once per id, booked", {{"2001", 1}}, {}, 2001, false},
        // a count set back to 0 keeps its key: the row stays sold
        {"once per id, count reset to 0", {{"2001", 0}}, {}, 2001, false},
        {"once per id, another id booked", {{"2002", 1}}, {}, 2001, true},
        {"one-off group, another of the group booked", {{"3001", 1}}, {}, 3002, false},
        {"one-off group, its own count reset", {{"3002", 0}}, {}, 3002, false},
        {"one-off group, another group booked", {{"2001", 1}, {"4003", 1}}, {}, 3002, true},
        // a one-off row reads the order list, not the subscriptions
        {"one-off group, a subscription of its group held", {}, {3999}, 3002, true},
        {"subscription group, one of the group held", {}, {4001}, 4003, false},
        // a subscription row reads the subscriptions held, not what was ever booked
        {"subscription group, booked before and expired", {{"4001", 1}, {"4003", 1}}, {}, 4003, true},
        {"subscription once per id, held", {}, {4001}, 4001, true},
        {"subscription once per id, booked", {{"4001", 1}}, {}, 4001, false},
        {"unlimited, booked many times", {{"3003", 9}}, {}, 3003, true},
        {"limited pack, stock used up", {{"13001", 2}}, {}, 13001, true},
        {"bad subscription length, never booked", {}, {}, 4004, false},
    };
    Shop().init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is replaced after init, so each case also shows that CheckCanBuy reads it at
        // the time of the call.
        Record().orderList = c.orders;
        Record().subscribeList.clear();
        // The end lies a month ahead, so expiry plays no part in these cases.
        for (int id : c.subscriptions) Subscribe(id, later);
        EXPECT_EQ(Shop().CheckCanBuy(Row(c.row)), c.canBuy);
    }
}

TEST_F(ShopRulesTest, OrderCountsSubscriptionsAndTheNoAdsFlagReadTheRecord) {
    const std::int64_t now = S("2024-03-10 15:00:00 +08:00");
    At(now);
    Shop().init();
    EXPECT_EQ(Shop().CheckOrderNum("3003"), 0);
    Record().orderList["3003"] = 4;
    EXPECT_EQ(Shop().CheckOrderNum("3003"), 4);
    EXPECT_FALSE(Shop().HasPurchasedAnyItem());
    Record().total_pay_amount = 0.99f;
    EXPECT_TRUE(Shop().HasPurchasedAnyItem());

    EXPECT_FALSE(Shop().IsNotAD());
    // A subscription that was never held counts as expired.
    EXPECT_TRUE(Shop().CheckIsExpire("4003"));
    Subscribe(4003, now + 2);
    Subscribe(4005, now + 5);
    ASSERT_NE(Shop().CheckSubscribe(4003), nullptr);
    EXPECT_EQ(Shop().CheckSubscribe(4003)->endTime, now + 2);
    EXPECT_EQ(Shop().CheckSubscribe(3003), nullptr);
    EXPECT_FALSE(Shop().CheckIsExpire("4003"));
    EXPECT_TRUE(Shop().IsNotAD());
    // the one-second tick ends a subscription once its end is reached: the flag goes with the last
    for (std::int64_t t = now + 1; t < now + 5; ++t) {
        At(t);
        Shop().TimerCallback();
        EXPECT_TRUE(Shop().IsNotAD()) << t - now;
    }
    // 4003 ended at now + 2, during the loop, and from then on 4005 alone kept the flag up. The
    // loop stops at now + 4, one second before 4005 ends.
    EXPECT_EQ(Shop().CheckSubscribe(4003), nullptr);
    At(now + 5);
    Shop().TimerCallback();
    EXPECT_FALSE(Shop().IsNotAD());
}

TEST_F(ShopRulesTest, ALimitedPackSellsItsStockEachPeriodAndAgainAfterTheReset) {
    At(S("2024-03-10 15:00:00 +08:00"));
    Shop().init();
    // The pack's stock is 2 per period, so it sells with 0 or 1 booked and closes at 2.
    for (int booked = 0; booked < 2; ++booked) {
        Record().orderList["13001"] = booked;
        EXPECT_TRUE(Shop().CheckGiftPackCanBuy(13001)) << booked;
    }
    Record().orderList["13001"] = 2;
    EXPECT_FALSE(Shop().CheckGiftPackCanBuy(13001));
    EXPECT_EQ(Shop().GetLastLimitedGiftPackTime(1), S("2024-03-11 00:00:00 +08:00"));
    // One second before the boundary the tick must change nothing; at the boundary itself the
    // period counts as over.
    At(S("2024-03-10 23:59:59 +08:00"));
    Shop().TimerCallback();
    EXPECT_FALSE(Shop().CheckGiftPackCanBuy(13001));
    At(S("2024-03-11 00:00:00 +08:00"));
    Shop().TimerCallback();
    EXPECT_TRUE(Shop().CheckGiftPackCanBuy(13001));
    EXPECT_EQ(Record().orderList.at("13001"), 0);
    EXPECT_EQ(Shop().GetLastLimitedGiftPackTime(1), S("2024-03-12 00:00:00 +08:00"));
    // Indexes 1 to 3 stand for the daily, weekly and monthly packs, and 4 lies outside them and
    // gives 0.
    EXPECT_EQ(Shop().GetLastLimitedGiftPackTime(4), 0);
}

// Every limited pack resets at the boundary of its period in the player's zone, and an end
// written while the clock ran ahead resets at once instead of freezing the pack.
TEST_F(ShopRulesTest, LimitedPacksResetAtTheirBoundariesInEveryZoneAndOnStaleStamps) {
    // The stored end is what the record holds before the update. The flag tells whether the update
    // must clear the count and move the end on.
    struct Case {
        const char* name;
        const char* zone;
        int pack;
        const char* now;
        const char* storedEnd;
        bool reset;
        const char* end;  // the end afterwards
    };
    // New York's 10 March 2024 starts at -05:00 and ends at -04:00, so its next midnight is 23
    // hours away; adding 86400 seconds would land on 01:00 of the 11th. The cases written ahead
    // hold an end further off than one period can reach, such as 30 March for a daily pack on 10
    // March, and must reset although that end is still to come.
    const Case cases[] = {
        {"daily, Shanghai, before midnight", kShanghai, 13001, "2024-03-10 23:59:59 +08:00",
         "2024-03-11 00:00:00 +08:00", false, "2024-03-11 00:00:00 +08:00"},
        {"daily, Shanghai, at midnight", kShanghai, 13001, "2024-03-11 00:00:00 +08:00", "2024-03-11 00:00:00 +08:00",
         true, "2024-03-12 00:00:00 +08:00"},
        // evening in UTC-5 is already the next day in UTC: the local day still runs
        {"daily, UTC-5, evening", kBogota, 13001, "2024-03-05 20:00:00 -05:00", "2024-03-06 00:00:00 -05:00", false,
         "2024-03-06 00:00:00 -05:00"},
        {"daily, New York, the 23-hour day", kNewYork, 13001, "2024-03-10 00:00:00 -05:00",
         "2024-03-10 00:00:00 -05:00", true, "2024-03-11 00:00:00 -04:00"},
        {"daily, written 20 days ahead", kShanghai, 13001, "2024-03-10 15:00:00 +08:00", "2024-03-30 00:00:00 +08:00",
         true, "2024-03-11 00:00:00 +08:00"},
        {"weekly, Sunday night", kBogota, 13002, "2024-03-10 23:00:00 -05:00", "2024-03-11 00:00:00 -05:00", false,
         "2024-03-11 00:00:00 -05:00"},
        {"weekly, Monday midnight", kBogota, 13002, "2024-03-11 00:00:00 -05:00", "2024-03-11 00:00:00 -05:00", true,
         "2024-03-18 00:00:00 -05:00"},
        {"weekly, across the spring change", kNewYork, 13002, "2024-03-04 00:00:00 -05:00",
         "2024-03-04 00:00:00 -05:00", true, "2024-03-11 00:00:00 -04:00"},
        {"weekly, written a month ahead", kNewYork, 13002, "2024-03-06 12:00:00 -05:00", "2024-04-08 00:00:00 -04:00",
         true, "2024-03-11 00:00:00 -04:00"},
        // the month begins at local midnight of the first, in every zone
        {"monthly, Shanghai, first of the month", kShanghai, 13003, "2024-04-01 00:00:00 +08:00",
         "2024-04-01 00:00:00 +08:00", true, "2024-05-01 00:00:00 +08:00"},
        {"monthly, UTC-5, last evening of the month", kBogota, 13003, "2024-03-31 22:00:00 -05:00",
         "2024-04-01 00:00:00 -05:00", false, "2024-04-01 00:00:00 -05:00"},
        {"monthly, written a year ahead", kShanghai, 13003, "2024-03-10 15:00:00 +08:00",
         "2025-03-01 00:00:00 +08:00", true, "2024-04-01 00:00:00 +08:00"},
        {"monthly, New York, into the fall-back month", kNewYork, 13003, "2024-11-01 00:00:00 -04:00",
         "2024-11-01 00:00:00 -04:00", true, "2024-12-01 00:00:00 -05:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone is set before PeriodEnd is called, because the local boundaries depend on it.
        InZone(c.zone);
        const std::int64_t now = S(c.now);
        At(now);
        auto& record = Record();
        // the other two packs are mid-period so that only this one can move
        record.lastDailyTimeStamp = EventCalendar::PeriodEnd(EventPeriod::Daily(), now);
        record.lastWeeklyTimeStamp = EventCalendar::PeriodEnd(EventPeriod::Weekly(), now);
        record.lastMouthTimeStamp = EventCalendar::PeriodEnd(EventPeriod::Monthly(), now);
        // The index counts from 1, as GetLastLimitedGiftPackTime expects: 13001 gives 1 and 13003
        // gives 3. The array of stamps therefore takes the index less 1.
        const int index = c.pack - ShopIds::DailyShopCfgId + 1;
        std::int64_t* stamps[] = {&record.lastDailyTimeStamp, &record.lastWeeklyTimeStamp, &record.lastMouthTimeStamp};
        *stamps[index - 1] = S(c.storedEnd);
        // All three packs start with their stock used up, so a pack can be bought afterwards only
        // if its count was reset.
        record.orderList = {{"13001", 2}, {"13002", 1}, {"13003", 3}};
        Shop().UpdateLimitedGfitPack();
        EXPECT_EQ(Shop().GetLastLimitedGiftPackTime(index), S(c.end));
        EXPECT_EQ(Shop().IsLimitedGiftPackCanBuy(c.pack), c.reset);
        // Without a reset the count must still equal the pack's full stock, the first number of
        // LimitedInfo.
        EXPECT_EQ(Record().orderList.at(std::to_string(c.pack)), c.reset ? 0 : Row(c.pack).LimitedInfo[0]);
        for (int other : {13001, 13002, 13003}) {
            if (other == c.pack) continue;
            EXPECT_FALSE(Shop().IsLimitedGiftPackCanBuy(other)) << other;
        }
    }
}

TEST_F(ShopRulesTest, PricesComeFromTheStoreElseTheTable) {
    At(S("2024-03-10 15:00:00 +08:00"));
    struct Case {
        int id;
        const char* fallback;  // no store list
        float tablePrice;
    };
    const Case cases[] = {{3001, "$4.99", 4.99f}, {2004, "$5", 5.0f}, {3003, "$0.99", 0.99f}, {5002, "$300", 300.0f}};
    // No store list is set yet, so both the text and the number come from the table.
    for (const auto& c : cases) {
        EXPECT_EQ(Shop().GetFromPrice(c.id), c.fallback) << c.id;
        EXPECT_FLOAT_EQ(Shop().GetPrice(Row(c.id)), c.tablePrice) << c.id;
    }
    // The log joins its parts without separators, which is why the id, the field name and its
    // value run together here.
    EXPECT_TRUE(Log().Contains("没找到物品价格：id:3001cfg.IAPIdp3001"));
    // An entry holds the product, the store's own price text and the amount in millionths. The
    // text is shown as it is, with its currency and decimal comma, while GetPrice works from the
    // amount: 4490000 gives 4.49. Row 3003 is left out of the list to show that the fallback is
    // chosen per row.
    Shop().shopPayList = {{"p3001", "US$4.49", 4490000}, {"p2004", "5,00 €", 5000000}};
    EXPECT_EQ(Shop().GetFromPrice(3001), "US$4.49");
    EXPECT_EQ(Shop().GetFromPrice(2004), "5,00 €");
    EXPECT_EQ(Shop().GetFromPrice(3003), "$0.99");
    EXPECT_FLOAT_EQ(Shop().GetPrice(Row(3001)), 4.49f);
    EXPECT_FLOAT_EQ(Shop().GetPrice(Row(2004)), 5.0f);
    EXPECT_TRUE(Log().Contains("找到物品价格：id:3001物品productp3001cfg.IAPIdp3001[GetFromPrice]1-p3001"));
    // An unknown id gives an empty text, not a zero price.
    EXPECT_EQ(Shop().GetFromPrice(777), "");
}

TEST_F(ShopRulesTest, APriceTextScalesItsNumber) {
    struct Case {
        const char* ori;
        float ratio;
        const char* shown;
    };
    // The text around the number survives, and the scaled number has two decimals: 1.5 times 1.5
    // shows as "$2.25". Texts without a number come back unchanged.
    const Case cases[] = {{"4.99", 2, "9.98"}, {"5", 2, "10.00"},      {"US$4.99", 2, "US$9.98"},
                          {"free", 2, "free"}, {"$1.5", 1.5f, "$2.25"}, {"", 2, ""}};
    for (const auto& c : cases) EXPECT_EQ(ShopController::GetPriceFormat(c.ori, c.ratio), c.shown) << c.ori;
}

// Three conditions meet here: the row has a bonus, the remote switch is not 0, and the id is not
// yet in firstPurchaseShopIds. The test breaks them one at a time.
TEST_F(ShopRulesTest, TheFirstPurchaseBonusIsPaidOnceAndOnlyWhenTheRemoteConfigAllows) {
    At(S("2024-03-10 15:00:00 +08:00"));
    EXPECT_TRUE(Shop().IsFirstPurchaseShop(5001));
    EXPECT_FALSE(Shop().IsFirstPurchaseShop(3003));  // no bonus
    TeskConfig::data().PURCHASE_FIRST_REWARD = 0;
    EXPECT_FALSE(Shop().IsFirstPurchaseShop(5001));
    TeskConfig::data().PURCHASE_FIRST_REWARD = 1;
    Shop().SetFirstPurchaseShop(5001);
    // Marking the same row twice must leave a single id in the list.
    Shop().SetFirstPurchaseShop(5001);
    EXPECT_EQ(Record().firstPurchaseShopIds, std::vector<int>{5001});
    EXPECT_FALSE(Shop().IsFirstPurchaseShop(5001));
}

// Follows one record from a fresh start to the last upgrade pack, so the steps build on each other
// and cannot be reordered.
TEST_F(ShopRulesTest, StarterAndUpgradePacksAreOfferedInTurn) {
    const std::int64_t now = S("2024-03-10 15:00:00 +08:00");
    At(now);
    Shop().init();
    EXPECT_TRUE(Shop().IsShowStarterGiftPack());
    EXPECT_FALSE(Shop().IsShowUpgradeGiftPack());
    auto ids = [] {
        std::vector<int> out;
        for (const auto* row : Shop().GetStarterOrUpgradeShopCfgs()) out.push_back(row->id);
        return out;
    };
    // The starter pack takes the first of the two places and the first upgrade pack the second.
    EXPECT_EQ(ids(), (std::vector<int>{2001, 2002}));
    // a fresh record shows a full 3 days at the first read
    EXPECT_EQ(Shop().GetStarterGiftPackEndTimeStamp(), now + 3 * kDay);

    // the starter pack bought: the upgrade packs wait for the next midnight
    Record().orderList["2001"] = 1;
    Shop().SetUpgradeGiftPackLastTimeStamp();
    EXPECT_EQ(Record().lastUpgradeGiftPackBtnTimeStamp, S("2024-03-11 00:00:00 +08:00"));
    EXPECT_FALSE(Shop().IsShowStarterGiftPack());
    EXPECT_FALSE(Shop().IsShowUpgradeGiftPack());
    // The list ignores the wait: the two packs are already in it while IsShowUpgradeGiftPack still
    // says no.
    EXPECT_EQ(ids(), (std::vector<int>{2002, 2003}));
    At(S("2024-03-11 00:00:00 +08:00"));
    EXPECT_TRUE(Shop().IsShowUpgradeGiftPack());

    // buying the pack on offer moves the offer on and starts a new wait
    Shop().OnUpgradeGiftPackPurchase(Row(2002));
    EXPECT_EQ(Shop().GetUpgradeShopCfg(0)->id, 2003);
    EXPECT_EQ(Shop().GetUpgradeShopCfg(2), nullptr);
    // Pack 2002 was at the front, so buying it on 11 March starts a wait until midnight of the
    // 12th.
    EXPECT_FALSE(Shop().IsShowUpgradeGiftPack());
    Shop().OnUpgradeGiftPackPurchase(Row(2004));  // not on offer: no new wait
    EXPECT_EQ(ids(), (std::vector<int>{2003}));
    EXPECT_TRUE(Shop().CheckGiftPackCanBuy(2002));
    Shop().OnUpgradeGiftPackPurchase(Row(2003));
    // The question is put with 2002 both times, yet the answer turns when 2003, the last pack
    // left, is bought. For upgrade packs it tells whether the list still holds one.
    EXPECT_FALSE(Shop().CheckGiftPackCanBuy(2002));

    // below the starter unlock level neither shows
    Player().level = 1;
    EXPECT_FALSE(Shop().IsShowStarterGiftPack());
    EXPECT_FALSE(Shop().IsShowUpgradeGiftPack());
}

// Stamps written while the device clock ran ahead must not hide the offers for days.
TEST_F(ShopRulesTest, OfferWaitsWrittenByAClockThatRanAheadAreOver) {
    const std::int64_t now = S("2024-03-10 15:00:00 +08:00");
    At(now);
    Shop().init();
    Record().orderList["2001"] = 1;
    // A real wait ends at the next midnight, at most about a day away, so an end 20 days ahead
    // counts as over. The one set next, 9 hours ahead, still holds.
    Record().lastUpgradeGiftPackBtnTimeStamp = now + 20 * kDay;
    EXPECT_TRUE(Shop().IsShowUpgradeGiftPack());
    Record().lastUpgradeGiftPackBtnTimeStamp = S("2024-03-11 00:00:00 +08:00");
    EXPECT_FALSE(Shop().IsShowUpgradeGiftPack());

    // With 71 hours left this end fits inside the 3-day window and is kept. The later one, 30 days
    // ahead, does not fit, so reading it restarts the window at now + 3 days.
    Record().starterGiftPackEndTimeStamp = now + 3 * kDay - kHour;
    EXPECT_EQ(Shop().GetStarterGiftPackEndTimeStamp(), now + 3 * kDay - kHour);
    Record().starterGiftPackEndTimeStamp = now + 30 * kDay;
    EXPECT_EQ(Shop().GetStarterGiftPackEndTimeStamp(), now + 3 * kDay);
}

TEST_F(ShopRulesTest, TheSceneOverridesAnswerOnce) {
    EXPECT_EQ(Shop().GetOpenSceneVal("StarterPack"), "StarterPack");
    // The flag is used up by one answer, so the next call gets its own argument back.
    Shop().isOpenRandomGift = true;
    EXPECT_EQ(Shop().GetOpenSceneVal("StarterPack"), "RandomGift");
    EXPECT_EQ(Shop().GetOpenSceneVal("UpgradePack"), "UpgradePack");
    EXPECT_EQ(Shop().GetUIShopTrachEventScene("Shop"), "Shop");
    // A scene that has been set takes the place of the one passed in.
    Shop().SetUIShopTrachEventScene("Win_1");
    EXPECT_EQ(Shop().GetUIShopTrachEventScene("Shop"), "Win_1");
}

TEST_F(ShopRulesTest, StartUpSetsTheShopBadgeWhileTheStarterPackWasNeverBooked) {
    At(S("2024-03-10 15:00:00 +08:00"));
    std::vector<RedPoint::Event> badges;
    PubSubManager::instance().Register(GameGlobalEventConfig::RedPoint_Set, 77,
                                       PayloadHandler([&badges](const std::any& p) {
                                           badges.push_back(std::any_cast<RedPoint::Event>(p));
                                       }, &badges, 0));
    for (bool booked : {false, true}) {
        // A count of 0 is enough to turn the badge off, because the key's presence is what counts
        // as booked.
        if (booked) Record().orderList["2001"] = 0;
        Shop().init();
        // The badge is read after one frame has been stepped, and the size check below shows that
        // each init publishes it exactly once.
        StepFrames(1);
        ASSERT_EQ(badges.size(), booked ? 2u : 1u);
        EXPECT_EQ(badges.back().key, RedPoint::Key::Shop_Item);
        EXPECT_EQ(badges.back().id, 2001);
        EXPECT_EQ(badges.back().has, !booked);
    }
    EXPECT_TRUE(Log().Contains("[ShopController][init]"));
    EXPECT_TRUE(Log().Contains("存檔："));
}

}  // namespace
}  // namespace Orvane
