/*
 * The sign-in controller is driven here through its live save record: the tests set a clock, put
 * the record in a chosen state, call the controller and read the same record back. A claim sets
 * isClickAward, and a later server date then moves day on by one and clears that flag, so claim
 * and date check depend on each other through the record. Grants, events and log lines are
 * observed through the fixture. The date comparison is tested apart, on plain strings.
 */
#include "lobby/pages/daily_sigin_controller.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/save/player_records.h"
#include "data/save/prefs_data_service.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "lobby/pages/pages_test_world.h"

namespace Orvane::testing {
namespace {

using Quenra::UI::Util::TimerUtil;
using namespace Quenra::UI::Util::time_testing;

class DailySignTest : public PagesFixture {
protected:
    // Hands out the record itself by reference, so what a test writes here is what the controller
    // reads on its next call.
    static DailySiginSaveData& Sign() { return *DataSaveManager::instance().GetData<DailySiginSaveData>(); }
    static DailySiginController& Ctl() { return DailySiginController::instance(); }
    // Noon of 2024-03-10 plus `days`, local time.
    static std::int64_t Noon(int days = 0) { return kSundayMidnight + 12 * kHour + days * kDay; }
};

// One claim: the record before it, the kind of claim, and the grant, record and event expected
// after it. lastSign is the last day taken, while lastDouble is the last day whose second copy was
// taken, so the two can lie apart.
struct ClaimCase {
    const char* name;
    int day, lastSign, doubleState, lastDouble;
    bool isDouble;
    bool claimed;
    int coins;  // item 1 granted
    int newLastSign, newDoubleState, newLastDouble;
    const char* event;  // "" for none
};

TEST_F(DailySignTest, AClaimGrantsItsDaysAtTheirMultiplierAndMovesTheState) {
    // In these rows day n is worth 10 times n of item 1. A free claim of day 3 gives 30; doubling
    // the still open day 5 gives 2 x 50 = 100. With day 4 taken for free and lastDouble at 2, the
    // double pays the missing copies of days 3 and 4, 30 + 40 = 70. A refused claim leaves the
    // record as it was and sends no login event.
    const ClaimCase cases[] = {
        {"free claim of an open day", 3, 2, 0, 2, false, true, 30, 3, 0, 2, "Event_login_free day_num=3"},
        {"double after the free claim adds one copy", 3, 3, 0, 2, true, true, 30, 3, 1, 3, "Event_login_ad day_num=3"},
        {"double of an open day doubles it", 5, 4, 0, 4, true, true, 100, 5, 1, 5, "Event_login_ad day_num=5"},
        {"double after a free claim covers every day not yet doubled", 4, 4, 0, 2, true, true, 70, 4, 1, 4,
         "Event_login_ad day_num=4"},
        {"free claim of a taken day is refused", 3, 3, 0, 2, false, false, 0, 3, 0, 2, ""},
        {"double of a completed day is refused", 3, 3, 1, 3, true, false, 0, 3, 1, 3, ""},
        {"free claim of day 7 gives every reward of its row", 7, 6, 0, 6, false, true, 70, 7, 0, 6,
         "Event_login_free day_num=7"},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        At(Noon());
        // The reference is fetched after Fresh() on each pass, so none is carried over from one
        // case to the next.
        auto& s = Sign();
        // The stored date equals the clock's date, so the calendar gives no reason to move the day
        // during the claim.
        s.siginTime = "2024-03-10";
        s.day = c.day;
        s.lastSignDay = c.lastSign;
        s.doubleState = c.doubleState;
        s.lastDoubleSignDay = c.lastDouble;
        s.isClickAward = 0;
        int closed = 0;
        // The callback is counted because it has to run exactly once on a granted claim and not at
        // all on a refused one.
        EXPECT_EQ(Ctl().GetAllAward(c.isDouble, [&] { ++closed; }), c.claimed);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(s.lastSignDay, c.newLastSign);
        EXPECT_EQ(s.doubleState, c.newDoubleState);
        EXPECT_EQ(s.lastDoubleSignDay, c.newLastDouble);
        EXPECT_EQ(s.isClickAward, c.claimed ? 1 : 0);
        EXPECT_EQ(closed, c.claimed ? 1 : 0);
        // Only the login events are compared, so anything else recorded during the claim does not
        // disturb the case.
        std::vector<std::string> logins;
        for (const std::string& e : events)
            if (e.rfind("Event_login", 0) == 0) logins.push_back(e);
        if (*c.event != '\0') {
            EXPECT_EQ(logins, std::vector<std::string>{c.event});
        } else {
            EXPECT_TRUE(logins.empty());
        }
        // The row of day 7 also holds item 3, which the coin count alone would not show.
        if (c.day == 7 && c.claimed) {
            EXPECT_EQ(ItemController::instance().GetItemCount(3), 1);
        }
    }
}

TEST_F(DailySignTest, TheClaimAndItsItemsAreStoredTogether) {
    At(Noon());
    Ctl().Init();
    ASSERT_TRUE(Ctl().GetAllAward(false, nullptr));
    // what the store holds, read back as a fresh start would
    DailySiginSaveData stored;
    // Both records are separate local objects filled from the store, so the checks below cannot
    // pass on the live objects' memory alone. Day 1 is claimed, hence lastSignDay 1 and 10 of item
    // 1.
    PlayerSaveData player;
    ASSERT_TRUE(PrefsDataService::ReadInto(stored, "DailySiginSaveData0"));
    ASSERT_TRUE(PrefsDataService::ReadInto(player, "PlayerSaveData0"));
    EXPECT_EQ(stored.lastSignDay, 1);
    EXPECT_EQ(stored.isClickAward, 1);
    EXPECT_EQ(player.itemDic["1"], 10);
}

// The server time and the device clock are separate columns so that a case can set them against
// each other, or leave the server time out.
struct MoveCase {
    const char* name;
    std::string stored;
    std::optional<std::int64_t> server;  // none: no server time came
    std::int64_t device;
    int clicked, day;
    int newDay;
    std::string newStored;
    int newClicked;
};

TEST_F(DailySignTest, TheDayMovesByOneOnALaterServerDateOnlyAfterAClaim) {
    // Only the order of the dates matters, not their distance: from 2024-03-07 to 2024-03-10 day 2
    // still becomes 3, not 5. A stored date ahead of the server is pulled back to the server's
    // date while the day and the claim flag stay, so that correction is not itself a move.
    const MoveCase cases[] = {
        {"a later date after a claim", "2024-03-09", Noon(), Noon(), 1, 2, 3, "2024-03-10", 0},
        {"three dates later moves one day", "2024-03-07", Noon(), Noon(), 1, 2, 3, "2024-03-10", 0},
        {"an unclaimed day stays", "2024-03-07", Noon(), Noon(), 0, 2, 2, "2024-03-07", 0},
        {"the same date stays", "2024-03-10", Noon(), Noon(), 1, 2, 2, "2024-03-10", 1},
        {"after day 7 a new cycle starts", "2024-03-09", Noon(), Noon(), 1, 7, 1, "2024-03-10", 0},
        {"a stored date ahead of the server is re-based to it", "2024-03-20", Noon(), Noon(10), 1, 2, 2,
         "2024-03-10", 1},
        {"without server time the day does not move", "2024-03-09", std::nullopt, Noon(5), 1, 2, 2, "2024-03-09",
         1},
        {"the device clock does not count, the server's does", "2024-03-09", Noon(-1), Noon(3), 1, 2, 2,
         "2024-03-09", 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        At(c.device);
        if (c.server) {
            ASSERT_TRUE(TimerUtil::SetServerTimeStamp(*c.server));
        }
        auto& s = Sign();
        s.siginTime = c.stored;
        s.day = c.day;
        // Keeps the record consistent with the flag: a claimed day 2 has lastSignDay 2, an
        // unclaimed one has 1.
        s.lastSignDay = c.clicked ? c.day : c.day - 1;
        s.isClickAward = c.clicked;
        Ctl().CheckSignData();
        EXPECT_EQ(s.day, c.newDay);
        EXPECT_EQ(s.siginTime, c.newStored);
        EXPECT_EQ(s.isClickAward, c.newClicked);
        // A move opens the new day for doubling. The check is relative to lastSignDay, so it holds
        // both for a step within the cycle and for the restart after day 7.
        if (c.newDay != c.day) {
            EXPECT_EQ(s.doubleState, 0);
            EXPECT_EQ(s.lastDoubleSignDay, s.lastSignDay);
        }
    }
}

TEST_F(DailySignTest, ARebasedDateMovesTheDayOnTheNextServerDate) {
    At(Noon());
    ASSERT_TRUE(TimerUtil::SetServerTimeStamp(Noon()));
    auto& s = Sign();
    s.siginTime = "2024-04-01";
    s.day = 2;
    s.lastSignDay = 2;
    s.isClickAward = 1;
    // This first check only brings the stored 2024-04-01 back to 2024-03-10.
    Ctl().CheckSignData();
    ASSERT_EQ(s.day, 2);
    ASSERT_TRUE(TimerUtil::SetServerTimeStamp(Noon(1)));
    // 2024-03-11 is now later than the re-based date, so the first call moves day 2 to 3. The
    // second call meets the same date and must not move it again.
    Ctl().CheckSignData();
    Ctl().CheckSignData();
    EXPECT_EQ(s.day, 3);
    EXPECT_EQ(s.siginTime, "2024-03-11");
}

TEST_F(DailySignTest, ANewPlayerStartsOnDayOneWithNothingClaimed) {
    At(Noon());
    Player().level = 1;  // below the sign-in's unlock: nothing moves, the record still starts
    Ctl().Init();
    EXPECT_EQ(Sign().day, 1);
    EXPECT_EQ(Sign().lastSignDay, 0);
    EXPECT_EQ(Sign().siginTime, "2024-03-10");
    EXPECT_FALSE(Ctl().IsShowDailySign());
    // Raising the level is enough to show the sign-in; no second Init is needed.
    Player().level = 20;
    EXPECT_TRUE(Ctl().IsShowDailySign());
    EXPECT_TRUE(Ctl().IsCanGetAward());
}

TEST_F(DailySignTest, TheStateOfTheCycleFollowsTheDayAndTheClaims) {
    At(Noon());
    Ctl().Init();
    struct Step {
        const char* name;
        std::optional<bool> claim;  // none: only look
        bool canGet, canDouble, shown;
    };
    // The steps build on each other and must keep this order: the free claim closes only the free
    // button, and the double then completes the day and hides the sign-in.
    const Step steps[] = {
        {"open", std::nullopt, true, true, true},
        {"free-claimed", false, false, true, true},
        {"completed", true, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.claim) Ctl().GetAllAward(*step.claim, nullptr);
        EXPECT_EQ(Ctl().IsCanGetAward(), step.canGet);
        EXPECT_EQ(Ctl().IsCanDouble(), step.canDouble);
        EXPECT_EQ(Ctl().IsShowDailySign(), step.shown);
    }
}

TEST_F(DailySignTest, ADayWithoutARewardRowIsNotClaimable) {
    // Two ways to have no usable reward: row 2 lists two types but one amount, and day 4 has no
    // row at all. The table is replaced before Init, whose log is checked below.
    GameConfig::ConfigData::game_dailysign = GameConfig::BuildReader<GameConfig::Game_DailySignCfgReader>(
        R"({"game_dailysign": [{"id": 1, "RewardType": [1], "RewardAmount": [10]},
            {"id": 2, "RewardType": [1, 3], "RewardAmount": [10]}]})");
    At(Noon());
    Ctl().Init();
    EXPECT_TRUE(Log().Contains("第2天没有可领取的奖励"));
    EXPECT_TRUE(Log().Contains("第4天没有可领取的奖励"));
    for (int day : {2, 4}) {
        SCOPED_TRACE(day);
        auto& s = Sign();
        s.day = day;
        s.lastSignDay = day - 1;
        s.doubleState = 0;
        s.lastDoubleSignDay = day - 1;
        s.isClickAward = 0;
        EXPECT_FALSE(Ctl().IsCanGetAward());
        EXPECT_FALSE(Ctl().IsCanDouble());
        EXPECT_FALSE(Ctl().GetAllAward(false, nullptr));
        EXPECT_FALSE(Ctl().GetAllAward(true, nullptr));
        EXPECT_EQ(s.lastSignDay, day - 1);
        EXPECT_EQ(s.isClickAward, 0);
    }
    EXPECT_TRUE(grant->granted.empty());
}

TEST_F(DailySignTest, CompareDatesReadsDatesAndRefusesWhatDoesNotParse) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // An empty second date makes the result 1 whatever the first one is, even when that is empty
    // too. Otherwise a side that does not parse gives -1, so the unpadded "2024-3-10" loses to an
    // earlier day, and so do the impossible 2024-02-30 and a date with a time behind it. 0 is left
    // for two equal, valid dates.
    const Case cases[] = {
        {"2024-03-10", "", 1},           {"", "", 1},
        {"garbage", "", 1},              {"2024-03-10", "2024-03-09", 1},
        {"2024-03-09", "2024-03-10", -1}, {"2024-03-10", "2024-03-10", 0},
        {"2025-01-01", "2024-12-31", 1},  {"2024-3-10", "2024-03-09", -1},
        {"2024-02-30", "2024-02-01", -1}, {"2024-03-10", "10/03/2024", -1},
        {"", "2024-03-10", -1},          {"2024-03-10 08:00", "2024-03-09", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(DailySiginController::CompareDates(c.a, c.b), c.expected);
    }
}

TEST_F(DailySignTest, TheDebugDateChangeMovesTheDayAndRefreshesTheBadge) {
    At(Noon());
    ASSERT_TRUE(TimerUtil::SetServerTimeStamp(Noon()));
    Ctl().Init();
    // The claim comes first because an unclaimed day would stay where it is when the date changes.
    ASSERT_TRUE(Ctl().GetAllAward(false, nullptr));
    ASSERT_TRUE(TimerUtil::SetServerDateTime("2024-03-11 09:00:00"));
    // The test does not call CheckSignData itself: the published event has to bring the day from 1
    // to 2 within the frames stepped here.
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_SetServerTime);
    StepFrames(2);
    EXPECT_EQ(Sign().day, 2);
    EXPECT_TRUE(Ctl().IsCanGetAward());
}

}  // namespace
}  // namespace Orvane::testing
