/*
 * Drives the event controller through a set clock, time zone and save record, then checks the
 * state, unlocks, payouts and shop hooks that result. A typical case sets the local time, calls
 * Init so the window and record are read, and then moves the clock, publishes a bus event or calls
 * an operation before looking at queries, the record or item counts. Cases that do not set
 * EASTER_TIME themselves expect a window from 2025-04-11 to 2025-05-01, both at local midnight.
 * The order matters: moving the clock changes no stored state until a tick, an event or
 * UpdateActState recomputes it.
 */
#include "events/seasonal/easter/easter_act_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/save/shop_home_records.h"
#include "engine/core/log.h"
#include "events/seasonal/easter/easter_install.h"
#include "events/seasonal/easter/easter_test_world.h"
#include "events/seasonal/easter/easter_window.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

using easter_testing::EasterWorld;
using easter_testing::Local;
using Quenra::UI::Util::time_testing::kDay;
using Quenra::UI::Util::time_testing::kHour;

class EasterActTest : public EasterWorld {};

TEST_F(EasterActTest, TheStateFollowsTheWindowWithItsClosingPhase) {
    const std::int64_t start = Local("2025-04-11 00:00:00");
    const std::int64_t end = Local("2025-05-01 00:00:00");
    // `joined` and `resulted` are seeded into the record before the call; `state` and
    // `joinedAfter` are what it must leave there. State 1 means open, 2 means results are due and
    // 0 covers the rest.
    struct Case {
        const char* what;
        std::int64_t now;
        bool joined;
        bool resulted;
        int state;
        bool joinedAfter;
    };
    // The closing phase is the last 7200 seconds. With the end at midnight on 1 May it begins at
    // 22:00 on 30 April, so end - 7201 is still open and end - 7200 is not. After the end, state 2
    // needs a player who joined and has no results yet, however late that player returns.
    const Case cases[] = {
        {"a second before the start", start - 1, false, false, 0, false},
        {"at the start", start, false, false, 1, true},
        {"a second before the closing phase", end - 7201, true, false, 1, true},
        {"the closing phase begins", end - 7200, true, false, 0, true},
        {"the last second", end - 1, true, false, 0, true},
        {"the end, took part", end, true, false, 2, true},
        {"the end, never took part", end, false, false, 0, false},
        {"the end, results granted", end, true, true, 0, true},
        {"a month after, took part", end + 30 * kDay, true, false, 2, true},
    };
    AtLocal("2025-04-01 12:00:00");
    Act().Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects -1, so a call that left the state untouched would fail here instead of
        // passing on the value of the case before.
        Record().state = -1;
        Record().isJoinIn = c.joined;
        Record().isResult = c.resulted;
        At(c.now);
        Act().UpdateActState();
        EXPECT_EQ(Record().state, c.state);
        EXPECT_EQ(Record().isJoinIn, c.joinedAfter);
    }
}

TEST_F(EasterActTest, APlayerWhoseGameRanWhileOpenGetsTheResultsAndOneWhoseDidNotDoesNot) {
    AtLocal("2025-04-10 23:00:00");
    Act().Init();
    EXPECT_FALSE(Act().IsShowEasterActEnter());
    AtLocal("2025-04-11 00:00:00");
    AdvanceTime(1.5f);  // the one-second tick
    EXPECT_EQ(Record().state, 1);
    EXPECT_TRUE(Act().IsShowEasterActEnter());
    // Exactly two hours before the end, the first second of the closing phase.
    AtLocal("2025-04-30 22:00:00");
    AdvanceTime(1.5f);
    EXPECT_EQ(Record().state, 0) << "the closing phase hides the entrance";
    EXPECT_FALSE(Act().IsShowEasterActEnter());
    AtLocal("2025-05-01 00:00:00");
    AdvanceTime(1.5f);
    EXPECT_EQ(Record().state, 2);
    EXPECT_TRUE(Act().IsShowFinishResult());
    EXPECT_TRUE(Act().IsShowEasterActEnter());

    // The clock still stands at the end of the event. Wiping the record drops isJoinIn, and that
    // alone turns the result from 2 into 0.
    Record() = EasterActData{};
    Act().UpdateActState();
    EXPECT_EQ(Record().state, 0) << "never ran while the event was open";
}

TEST_F(EasterActTest, TheWindowIsReadInTheDevicesZone) {
    // These are POSIX zone strings, where the sign is the reverse of the usual one: CST-8 lies
    // eight hours ahead of UTC and EST5EDT five behind, with daylight saving. The same text must
    // come back in all three.
    for (const char* zone : {"CST-8", "EST5EDT", "UTC0"}) {
        SCOPED_TRACE(zone);
        InZone(zone);
        const auto window = ParseEasterWindow({"2025-04-11 00:00:00", "2025-05-01 00:00:00"});
        ASSERT_TRUE(window);
        EXPECT_EQ(eng::calendar::FormatLocal(window->start, "yyyy-MM-dd HH:mm:ss"), "2025-04-11 00:00:00");
        EXPECT_EQ(eng::calendar::FormatLocal(window->end, "yyyy-MM-dd HH:mm:ss"), "2025-05-01 00:00:00");
    }
    InZone("CST-8");
    InZone("EST5EDT");
    const auto est = ParseEasterWindow(easter_testing::kWindow);
    InZone("CST-8");
    const auto cst = ParseEasterWindow(easter_testing::kWindow);
    ASSERT_TRUE(est && cst);
    // New York is on daylight time at the window's start, four hours behind UTC, while CST-8 is
    // eight ahead. The same local midnight therefore comes 4 + 8 = 12 hours later there.
    EXPECT_EQ(est->start - cst->start, 12 * kHour);
}

TEST_F(EasterActTest, AnUnreadableWindowLeavesInitWholeLoggedOnceWithTheEventClosed) {
    // In order: no texts, no end, an unreadable start, an impossible end, and an end before its
    // start. The last one parses as two dates, so readable texts alone do not make a window.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"2025-04-11 00:00:00"},
        {"not a date", "2025-05-01 00:00:00"},
        {"2025-04-11 00:00:00", "2025-13-45 99:00:00"},
        {"2025-05-01 00:00:00", "2025-04-11 00:00:00"},
    };
    for (const auto& texts : bad) {
        SCOPED_TRACE(texts.empty() ? std::string("none") : texts[0]);
        TeskConfig::data().EASTER_TIME = texts;
        // a record of a player in the middle of an event
        Record() = EasterActData{};
        // State 1 has to fall to 0 although the date lies in mid-event, while level 4 has to
        // survive.
        Record().state = 1;
        Record().isJoinIn = true;
        Record().easterLevel = 4;
        AtLocal("2025-04-20 12:00:00");
        // Cleared per case, so that the count of one below belongs to this Init.
        Log().Clear();
        EXPECT_NO_THROW(Act().Init());
        EXPECT_EQ(Log().Count("EASTER_TIME unreadable"), 1);
        // Long enough for the one-second tick to run several times.
        AdvanceTime(3.5f);
        EXPECT_EQ(Log().Count("EASTER_TIME unreadable"), 1) << "the tick does not log it again";
        EXPECT_FALSE(Act().HasWindow());
        EXPECT_FALSE(Act().IsInActTime());
        EXPECT_EQ(Record().state, 0);
        EXPECT_FALSE(Act().IsShowEasterActEnter());
        EXPECT_EQ(Act().GetStreakEggNum(), 0);
        EXPECT_EQ(Record().easterLevel, 4) << "progress stays for a window that reads again";
    }
}

TEST_F(EasterActTest, TheStreakEggsComeFromTheLastRowTheWinsReach) {
    AtLocal("2025-04-12 12:00:00");
    Act().Init();
    ASSERT_TRUE(Act().IsShowEasterActEnter());
    // The rows start at 1, 3 and 5 wins and give 1, 2 and 4 eggs. Two wins have no row of their
    // own and take the one for 1; 40 wins stay on the last row.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {40, 4}};
    for (const auto& [wins, eggs] : cases) {
        Player().win_streak_for_act = wins;
        EXPECT_EQ(Act().GetStreakEggNum(), eggs) << wins << " wins";
    }
    // Four wins are worth 2 eggs by the table above, so the zeros that follow come from the level
    // type, the player's level and the phase, not from the streak.
    Player().win_streak_for_act = 4;
    LevelController::instance().SetCurLevelTypeForTest(LevelType::Easter);
    EXPECT_EQ(Act().GetStreakEggNum(), 0) << "only a normal level earns them";
    LevelController::instance().SetCurLevelTypeForTest(LevelType::Normal);
    Player().level = 3;
    EXPECT_EQ(Act().GetStreakEggNum(), 0) << "locked below the unlock level";
    Player().level = 20;
    AtLocal("2025-05-02 00:00:00");
    Act().UpdateActState();
    ASSERT_EQ(Record().state, 2);
    EXPECT_EQ(Act().GetStreakEggNum(), 0) << "none in the result phase";
}

TEST_F(EasterActTest, OneLevelUnlocksEachLocalDayAlsoAcrossAClockChange) {
    struct Case {
        const char* zone;
        const char* start;
        const char* now;
        int level;
    };
    // The level is one more than the whole local days since the start. 30 April at 08:00 is 19
    // whole days on, so level 20; from 10:00 on the 11th to midnight on the 13th is 38 hours, one
    // whole day, so level 2. The two New York spans last 47 and 49 hours, yet both count as two
    // days and give level 3; dividing seconds by 86400 would get the first one wrong.
    const Case cases[] = {
        {"CST-8", "2025-04-11 00:00:00", "2025-04-11 00:00:00", 1},
        {"CST-8", "2025-04-11 00:00:00", "2025-04-11 23:59:59", 1},
        {"CST-8", "2025-04-11 00:00:00", "2025-04-12 00:00:00", 2},
        {"CST-8", "2025-04-11 00:00:00", "2025-04-30 08:00:00", 20},
        // a start in the day: the rest of that day is no whole day
        {"CST-8", "2025-04-11 10:00:00", "2025-04-12 09:00:00", 1},
        {"CST-8", "2025-04-11 10:00:00", "2025-04-13 00:00:00", 2},
        // clocks go forward on 2025-03-09 and back on 2025-11-02 in New York
        {"EST5EDT", "2025-03-08 00:00:00", "2025-03-10 00:00:00", 3},
        {"EST5EDT", "2025-11-01 00:00:00", "2025-11-03 00:00:00", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.start + " at " + c.now);
        InZone(c.zone);
        // The late end keeps all the starts, the November one included, inside an open window.
        TeskConfig::data().EASTER_TIME = {c.start, "2025-12-31 00:00:00"};
        Record() = EasterActData{};
        AtLocal(c.now);
        Act().Init();
        EXPECT_EQ(Act().EasterUnLockLevelId(), c.level);
        EXPECT_EQ(Act().GetLevelItemInfo(c.level).unlocked, true);
        // In the case that reaches level 20 this asks for level 21, beyond the last one, which
        // must simply report itself as locked.
        EXPECT_EQ(Act().GetLevelItemInfo(c.level + 1).unlocked, false);
        EXPECT_GE(Act().GetLevelUnLockTime(c.level + 1), Local(c.now)) << "the next one's countdown lies ahead";
        EXPECT_LE(Act().GetLevelUnLockTime(c.level), Local(c.now));
    }
}

TEST_F(EasterActTest, TheNextDaysLevelOpensWhenTheDayChangesInARunningGame) {
    AtLocal("2025-04-11 23:59:00");
    Act().Init();
    ASSERT_EQ(Act().EasterUnLockLevelId(), 1);
    AtLocal("2025-04-12 00:00:01");
    // Moving the clock announces nothing by itself; the new-day event does, and one frame is
    // stepped before the result is read.
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_NewDaily);
    StepFrames(1);
    EXPECT_EQ(Act().EasterUnLockLevelId(), 2);
    EXPECT_TRUE(Act().GetLevelItemInfo(2).unlocked);
}

TEST_F(EasterActTest, TheAdvertisementOpensOnlyTomorrowsLevelOnceADay) {
    AtLocal("2025-04-13 12:00:00");
    Act().Init();
    ASSERT_EQ(Act().EasterUnLockLevelId(), 3);
    // The braces list unlocked, passed, adUnlockOffered and current, in that order. 13 April is
    // the third day, so level 3 is open, level 4 carries the offer and level 5 does not.
    EXPECT_EQ(Act().GetLevelItemInfo(3), (EasterLevelItemInfo{true, false, false, false}));
    EXPECT_EQ(Act().GetLevelItemInfo(4), (EasterLevelItemInfo{false, false, true, false}));
    EXPECT_EQ(Act().GetLevelItemInfo(5), (EasterLevelItemInfo{false, false, false, false}));
    int called = 0;
    Act().AdUnLockLevel(4, [&called] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Act().GetLevelItemInfo(4).unlocked);
    // With level 4 opened early the offer must not slide on to level 5, or several advertisements
    // in one day could open the whole map.
    for (int n = 1; n <= 20; ++n) EXPECT_FALSE(Act().GetLevelItemInfo(n).adUnlockOffered) << n;
    // The id is the level to play next: everything below it counts as passed, and it becomes the
    // current one.
    Act().SetEasterLevelId(2);
    EXPECT_EQ(Act().GetLevelItemInfo(1), (EasterLevelItemInfo{true, true, false, false}));
    EXPECT_EQ(Act().GetLevelItemInfo(2), (EasterLevelItemInfo{true, false, false, true}));
}

TEST_F(EasterActTest, TheAllLevelsGiftUnlocksEveryLevelOnce) {
    AtLocal("2025-04-11 12:00:00");
    Act().Init();
    Act().UpdateGiftLockLevel();
    Act().UpdateGiftLockLevel();
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE(Act().GetLevelItemInfo(n).unlocked) << n;
    // The list holds all 20 levels, also level 1, which the date had already opened. A second call
    // that appended again would make it 40.
    EXPECT_EQ(Record().advanceUnLockLevel.size(), 20u);
}

// The gift reaches the game by its purchase's completion, and again by the restore check
// after every shop update (a new install learns of it only there): every level opens, each
// once, however often it is told.
TEST_F(EasterActTest, TheAllLevelsGiftRecoveredByTheShopUnlocksTheLevelsOnce) {
    AtLocal("2025-04-11 12:00:00");
    // Registers the completions that the two asserts look for; the test still calls Init itself.
    InstallEaster();
    Act().Init();
    ASSERT_TRUE(ShopCompletions::Has(16002));
    ASSERT_TRUE(ShopCompletions::Has(16001));
    // The order is written into the shop's save without running a completion, as if the shop alone
    // knew of the purchase. The restore check after the update event is then the only way to the
    // unlock.
    DataSaveManager::instance().GetData<ShopSaveData>()->orderList["16002"] = 1;
    PubSubManager::instance().Publish(GameGlobalEventConfig::Shop_InfoUpDate);
    AdvanceTime(0.3f);
    EXPECT_FALSE(Act().GetLevelItemInfo(20).unlocked) << "the restore check waits half a second";
    AdvanceTime(0.5f);
    EXPECT_TRUE(Act().GetLevelItemInfo(20).unlocked);
    ShopCompletions::Complete(*Act().LimitGiftShopCfg(), "token-1");
    // Together with the completion above these are repeated notices of one purchase, and the list
    // must still hold 20 entries.
    for (int i = 0; i < 3; ++i) PubSubManager::instance().Publish(GameGlobalEventConfig::Shop_InfoUpDate);
    AdvanceTime(1.0f);
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE(Act().GetLevelItemInfo(n).unlocked) << n;
    EXPECT_EQ(Record().advanceUnLockLevel.size(), 20u);

    ASSERT_TRUE(Act().IsCanBuyDaily());
    ShopCompletions::Complete(*Act().DailyGiftShopCfg(), "token-2");
    EXPECT_FALSE(Act().IsCanBuyDaily()) << "the day's gift is spent with its purchase";
}

TEST_F(EasterActTest, TwoClaimableProgressRewardsAreClaimedTogetherInIdOrder) {
    AtLocal("2025-04-20 12:00:00");
    Act().Init();
    Act().SetEasterLevelId(1);
    EXPECT_EQ(Act().GetProgressAwardState(1), AwardBoxState::Locked);
    EXPECT_EQ(Act().GetProgressAwardState(9), AwardBoxState::Locked) << "no such row";
    // Eleven passed levels satisfy rows 1 and 2 but not row 3.
    Act().SetEasterLevelId(12);  // 11 passed
    EXPECT_EQ(Act().GetProgressAwardState(1), AwardBoxState::Claimable);
    EXPECT_EQ(Act().GetProgressAwardState(2), AwardBoxState::Claimable);
    EXPECT_EQ(Act().GetProgressAwardState(3), AwardBoxState::Locked);
    // Balances are compared as differences, so whatever the fixture starts with does not matter.
    // The 300 is the sum of both rows.
    const int stars = Count(1);
    EXPECT_EQ(Act().ReceiveProgressAward(nullptr), (std::vector<int>{1, 2}));
    EXPECT_EQ(Count(1) - stars, 300);
    EXPECT_EQ(Act().GetProgressAwardState(1), AwardBoxState::Claimed);
    EXPECT_TRUE(Act().ReceiveProgressAward(nullptr).empty());
    EXPECT_EQ(Count(1) - stars, 300);
}

TEST_F(EasterActTest, LeftoverEggsBecomeAStarForEveryTwo) {
    AtLocal("2025-05-02 12:00:00");
    // The division rounds down: 5 eggs give 2 stars and 1 egg gives none. The odd egg is taken as
    // well, since the egg count must end at 0.
    for (const auto& [eggs, stars] : std::vector<std::pair<int, int>>{{5, 2}, {1, 0}, {0, 0}, {2, 1}}) {
        Record() = EasterActData{};
        // Init first runs after the end here, so nothing else would mark the player as having
        // taken part, and no results would be due.
        Record().isJoinIn = true;
        Act().Init();
        ASSERT_TRUE(Act().IsShowFinishResult());
        ItemController::instance().ClearItemCount(1300);
        ItemController::instance().AddItem(1300, eggs, "test");
        const int before = Count(1);
        Act().SetResult();
        EXPECT_EQ(Count(1) - before, stars) << eggs << " eggs";
        EXPECT_EQ(Count(1300), 0);
        EXPECT_FALSE(Act().IsShowFinishResult());
        // Recomputing the state must not bring the results back; granting them has set the flag
        // that keeps it at 0.
        Act().UpdateActState();
        EXPECT_EQ(Record().state, 0);
    }
}

TEST_F(EasterActTest, TheLoginStepGoesOnAtOnceWhenItHasNothingToShow) {
    AtLocal("2025-04-12 12:00:00");
    Act().Init();
    Act().GetLoginAward();
    EXPECT_EQ(Count(1300), 5);
    Act().GetLoginAward();
    EXPECT_EQ(Count(1300), 5) << "once a day";
    int called = 0;
    // The award is already taken, so no page opens. The callback has to run at once, or the
    // lobby's login sequence would wait for a page that never closes.
    Act().ProcedureEasterLogin([&called] { ++called; });
    EXPECT_EQ(called, 1);
    // The clock is not moved; the event alone makes the award available again.
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_NewDaily);
    StepFrames(1);
    Act().GetLoginAward();
    EXPECT_EQ(Count(1300), 10) << "again the next day";
}

TEST_F(EasterActTest, AnExchangeSpendsTheEggsAndCountsTheRow) {
    AtLocal("2025-04-12 12:00:00");
    Act().Init();
    const auto* row = GameConfig::ConfigData::game_easterexchang->GetById(3);
    ASSERT_NE(row, nullptr);
    int called = 0;
    Act().ExchangeShop(*row, [&called] { ++called; });
    EXPECT_EQ(called, 0) << "too few eggs changes nothing";
    EXPECT_EQ(Act().GetHadExchangeCnt("3"), 0);
    // The expected counts work out to 10 eggs and 100 stars an exchange: 25 - 2 * 10 leaves 5 eggs
    // and 2 * 100 adds 200 stars.
    ItemController::instance().AddItem(1300, 25, "test");
    const int stars = Count(1);
    Act().ExchangeShop(*row, [&called] { ++called; });
    Act().ExchangeShop(*row, [&called] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_EQ(Count(1300), 5);
    EXPECT_EQ(Count(1) - stars, 200);
    EXPECT_EQ(Act().GetHadExchangeCnt("3"), 2);
}

TEST_F(EasterActTest, TheDateRangeTexts) {
    const std::int64_t start = Local("2025-04-11 00:00:00");
    const std::int64_t end = Local("2025-05-01 00:00:00");
    // Dot and slash pad month and day to two digits, the Chinese forms do not. An unknown name
    // falls back to the Chinese form without spaces.
    const std::pair<const char*, const char*> cases[] = {
        {"chinese", "4月11日~5月1日"}, {"Dot", "04.11~05.01"},       {"slash", "04/11~05/01"},
        {"SPACE", "4月11日 ~ 5月1日"}, {"other", "4月11日~5月1日"},
    };
    for (const auto& [format, text] : cases) {
        EXPECT_EQ(EasterActController::GetDateRangeString(start, end, format), text) << format;
    }
    AtLocal("2025-04-12 12:00:00");
    Act().Init();
    EXPECT_EQ(Act().GetActTimeDesc(), "04/11~05/01");
}

TEST_F(EasterActTest, TheDailyGiftResetsAtLocalMidnightUntilTheLastDay) {
    AtLocal("2025-04-12 12:00:00");
    Act().Init();
    EXPECT_EQ(Act().GetDailyGiftResetTime(), Local("2025-04-13 00:00:00"));
    // The next midnight is 1 May, when the event is over, so there is no further gift to count
    // down to and -1 says so.
    AtLocal("2025-04-30 12:00:00");
    EXPECT_EQ(Act().GetDailyGiftResetTime(), -1) << "the next midnight is the end";
}

}  // namespace
}  // namespace Orvane
