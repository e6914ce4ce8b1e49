/*
 * Exercises the race from building the board to claiming the reward, by moving a test clock and
 * calling the controller's tick by hand. Most board tests start from Joined, which opens a window,
 * collects something and joins. Rule tables are swapped in as JSON before that, since Init reads
 * the growth period once. Ranking and claim tests edit the saved board directly to get exact ties
 * and ranks. The record is therefore both the way in for special cases and the place where results
 * are read.
 */
#include "events/progress/collection/collection_race_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <vector>

#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "events/progress/collection/collection_test_world.h"

namespace Orvane {
namespace {

using namespace collection_testing;

class CollectionRaceTest : public CollectionWorld {
protected:
    void SetUp() override {
        CollectionWorld::SetUp();
        InZone("CST-8");
    }
    // A fresh record on Wednesday 2024-03-06 (theme 2 running), the board built.
    void Joined() {
        // Wednesday falls in the Tuesday to Friday window, so the first reset moves a fresh record
        // from theme 1 to 2 and the race is open.
        At("2024-03-06 10:00:00 +08:00");
        Race().Init();
        // Collected before joining, while there is no board; the 5 reaches the player's entry when
        // JoinIn builds it.
        Race().AddCollection(5);
        Race().JoinIn();
    }
    // Call this before Joined: the period comes from rule 1 during Init, and the shares are
    // applied when the board is built.
    static void Rules(const char* json) {
        GameConfig::ConfigData::game_collectionracerule =
            GameConfig::BuildReader<GameConfig::Game_CollectionRaceRuleCfgReader>(json);
    }
    static const CollectionRaceUserInfo& Own() {
        const auto& users = RaceRecord().userInfos;
        return *std::find_if(users.begin(), users.end(), [](const auto& u) { return u.isOwn; });
    }
};

TEST_F(CollectionRaceTest, TheBoardTakesEachRulesShareOfFiftyAndThePlayerTakesTheLastPlace) {
    const struct {
        const char* rules;
        std::map<int, int> perRule;  // simulated players per rule id
    } cases[] = {
        {R"({"game_collectionracerule":[{"id":1,"Rate":2,"BaseNum":[0,0],"AddNum":[0,0],"Duration":10},
            {"id":2,"Rate":8,"BaseNum":[0,0],"AddNum":[0,0]},{"id":3,"Rate":30,"BaseNum":[0,0],"AddNum":[0,0]},
            {"id":4,"Rate":60,"BaseNum":[0,0],"AddNum":[0,0]}]})",
         {{1, 1}, {2, 4}, {3, 15}, {4, 29}}},
        {R"({"game_collectionracerule":[{"id":1,"Rate":33,"BaseNum":[0,0],"AddNum":[0,0],"Duration":10},
            {"id":2,"Rate":67,"BaseNum":[0,0],"AddNum":[0,0]}]})",
         {{1, 16}, {2, 32}}},
        {R"({"game_collectionracerule":[{"id":2,"Rate":50,"BaseNum":[0,0],"AddNum":[0,0]},
            {"id":1,"Rate":50,"BaseNum":[0,0],"AddNum":[0,0],"Duration":10}]})",
         {{1, 25}, {2, 24}}},
        {R"({"game_collectionracerule":[{"id":1,"Rate":0,"BaseNum":[0,0],"AddNum":[0,0],"Duration":10}]})", {}},
    };
    // Shares are cut to whole players and the last one added gives way to the player. Rates 2, 8,
    // 30 and 60 give 1, 4, 15 and 30, the last dropping to 29. Rates 33 and 67 give 16 and 33,
    // then 32. In the third case rule 2 loses a place although it is listed first, so rules are
    // taken by id. A rate of 0 leaves the player alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        Rules(c.rules);
        // Assigned in place, so the pointer cached by the controller stays valid. The cleared
        // start time makes the next Init reset the window.
        RaceRecord() = CollectionRaceSaveData{};
        Joined();
        std::map<int, int> perRule;
        int own = 0;
        for (const CollectionRaceUserInfo& u : RaceRecord().userInfos) {
            if (u.isOwn) {
                ++own;
            } else {
                ++perRule[u.ruleId];
                // The name and skin are the fixed values of the test world; only the frame is
                // drawn at random, from 0 to 2.
                EXPECT_EQ(u.name, "HappyPanda");
                EXPECT_EQ(u.skinId, 7);
                EXPECT_GE(u.skinFrameId, 0);
                EXPECT_LE(u.skinFrameId, 2);
            }
        }
        EXPECT_EQ(own, 1);
        EXPECT_EQ(perRule, c.perRule);
    }
}

TEST_F(CollectionRaceTest, GrowthPaysWholePeriodsAndCarriesTheRest) {
    Joined();  // rule 1 grows by 1, rule 2 by 2, rule 3 by 3 every 10 minutes
    const std::int64_t joined = RaceRecord().lastUpdateCollectionAddTime;
    const auto scoreSum = [] {
        int sum = 0;
        // The player's score is left out because it does not grow with time.
        for (const auto& u : RaceRecord().userInfos) sum += u.isOwn ? 0 : u.collectNum;
        return sum;
    };
    const int start = scoreSum();
    // Comes to 25 + 30 + 27 = 82 points for each period paid.
    const int perPeriod = 25 * 1 + 15 * 2 + 9 * 3;  // the player took rule 3's last place

    ZoneTest::At(joined + 600);
    Race().UpdateTime();
    EXPECT_EQ(scoreSum(), start) << "exactly one period: nothing yet";
    // 1500 seconds hold two whole periods of 600, so the mark moves by 1200 and 300 seconds stay
    // owed.
    ZoneTest::At(joined + 25 * 60);  // 25 minutes away
    Race().UpdateTime();
    EXPECT_EQ(scoreSum(), start + 2 * perPeriod);
    EXPECT_EQ(RaceRecord().lastUpdateCollectionAddTime, joined + 1200) << "5 minutes carry over";
    ZoneTest::At(joined + 30 * 60);
    Race().UpdateTime();
    EXPECT_EQ(scoreSum(), start + 2 * perPeriod) << "the carried 5 minutes and 5 more make exactly one period";
    // 601 seconds after the mark at 1200, one more period is paid and the mark moves to 1800.
    ZoneTest::At(joined + 30 * 60 + 1);
    Race().UpdateTime();
    EXPECT_EQ(scoreSum(), start + 3 * perPeriod);
    // From the mark at 1800 to 4801 is 3001 seconds, five whole periods. With the three already
    // paid that makes eight, and the mark ends at 4800.
    ZoneTest::At(joined + 80 * 60 + 1);
    Race().UpdateTime();
    EXPECT_EQ(scoreSum(), start + 8 * perPeriod) << "a catch-up after the app was closed";
    EXPECT_EQ(RaceRecord().lastUpdateCollectionAddTime, joined + 4800);

    // The tick works out the phase before growth, so at the closing midnight the state is already
    // 2 and the periods since Wednesday are not paid.
    At("2024-03-08 00:00:00 +08:00");  // the open phase is over: owed growth is dropped
    Race().UpdateTime();
    const int closed = scoreSum();
    At("2024-03-08 11:00:00 +08:00");
    Race().UpdateTime();
    EXPECT_EQ(scoreSum(), closed);
}

// With no first rule row (or its period 0) and with a range that dips below zero, the
// simulated players stand still or climb; they never crash the tick nor lose points.
TEST_F(CollectionRaceTest, AMissingPeriodOrANegativeRangeNeverDividesByZeroNorTakesPointsAway) {
    Rules(R"({"game_collectionracerule":[{"id":2,"Rate":100,"BaseNum":[5,5],"AddNum":[-3,-1]}]})");
    Joined();
    EXPECT_EQ(Race().CollectionNumUpdateDuration(), 0);
    // An hour has passed, but with a period of 0 Grow returns before it divides by the period.
    ZoneTest::At(RaceRecord().lastUpdateCollectionAddTime + 3600);
    Race().UpdateTime();
    for (const auto& u : RaceRecord().userInfos) {
        if (!u.isOwn) {
            EXPECT_EQ(u.collectNum, 5);
        }
    }
    // A Duration of 1 is 60 seconds, so the hour below runs 60 steps for each opponent. Each draw
    // from -3 to -1 is raised to 0, which keeps the scores at 5.
    Rules(R"({"game_collectionracerule":[{"id":1,"Rate":100,"BaseNum":[5,5],"AddNum":[-3,-1],"Duration":1}]})");
    RaceRecord() = CollectionRaceSaveData{};
    Joined();
    ZoneTest::At(RaceRecord().lastUpdateCollectionAddTime + 3600);
    Race().UpdateTime();
    for (const auto& u : RaceRecord().userInfos) {
        if (!u.isOwn) {
            EXPECT_EQ(u.collectNum, 5);
        }
    }
}

TEST_F(CollectionRaceTest, TiesRankThePlayerFirstThenByTheFirstUtf16UnitOfTheName) {
    Joined();
    // The reference stays usable through the test, because the board is cleared, refilled and
    // sorted inside the same vector.
    auto& users = RaceRecord().userInfos;
    users.clear();
    const char* names[] = {"zed", "Amy", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80smile", "Bob", "Ann"};
    for (const char* name : names) {
        CollectionRaceUserInfo u;
        u.name = name;
        u.collectNum = 120;
        u.ruleId = 2;
        users.push_back(u);
    }
    CollectionRaceUserInfo ahead;
    ahead.name = "Top";
    ahead.collectNum = 121;
    users.push_back(ahead);
    CollectionRaceUserInfo own;
    own.isOwn = true;
    // The entry keeps its default score; AddCollection copies the record's total into it before
    // sorting.
    users.push_back(own);
    RaceRecord().collectNum = 115;
    // The scores are changed by hand above, so this call is also what triggers the sorting and the
    // new ranks.
    Race().AddCollection(5);  // 120, level with the six
    std::vector<std::string> order;
    for (const auto& u : users) order.push_back(u.isOwn ? "me" : u.name);
    // 'A' 'A' keep their order; the emoji's high surrogate 0xD83D sorts above the CJK 0x4E2D
    const std::vector<std::string> want = {"Top", "me", "Amy", "Ann", "Bob", "zed", names[2], names[3]};
    EXPECT_EQ(order, want);
    for (std::size_t i = 0; i < users.size(); ++i) EXPECT_EQ(users[i].rank, static_cast<int>(i) + 1);

    EXPECT_EQ(FirstUtf16Unit(""), -1);
    EXPECT_EQ(FirstUtf16Unit("A"), 'A');
    // C3 A9 is a two-byte sequence: 0x03 shifted left by 6 is 0xC0, and with the low bits 0x29
    // that makes 0xE9.
    EXPECT_EQ(FirstUtf16Unit("\xC3\xA9"), 0xE9);
    EXPECT_EQ(FirstUtf16Unit(names[2]), 0x4E2D);
    EXPECT_EQ(FirstUtf16Unit(names[3]), 0xD83D);
}

TEST_F(CollectionRaceTest, RanksPayTheirRowsAndPastTwentyNothingButTheClaimStillCloses) {
    Joined();
    const struct {
        int rank;
        int boxId;
        int stars;
    } rows[] = {{1, 6, 500}, {2, 6, 300}, {3, 4, 200}, {4, 4, 100}, {10, 4, 100}, {11, 1, 30}, {15, 1, 30}, {0, 4, 100}};
    // The ranks touch both ends of the shared rows: 4 and 10 read row 4, while 11 and 15 read row
    // 5. Rank 0 reads row 4 as well, though it could not be claimed.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rank);
        const auto& reward = Race().GetBoxRewardInfos(r.rank);
        EXPECT_EQ(reward.first, r.boxId);
        ASSERT_FALSE(reward.second.empty());
        EXPECT_EQ(reward.second[0].count, r.stars);
    }

    int claims = 0;
    PubSubManager::instance().Register(GameGlobalEventConfig::EventID_CollectionRace_CollectReward, 4251,
                                       PlainHandler([&claims] { ++claims; }, this, 1));
    const struct {
        int rank;
        bool can;
        int stars;
    } claimsTable[] = {{15, true, 30}, {20, true, 30}, {21, false, 0}, {1, true, 500}};
    // Rank 20 is the last paid one. Rank 21 maps to the same reward row but pays nothing.
    for (const auto& c : claimsTable) {
        SCOPED_TRACE(c.rank);
        RaceRecord().isCollectReward = false;
        RaceRecord().state = 1;
        for (auto& u : RaceRecord().userInfos) {
            // Written straight to the entry. CollectReward reads the stored rank without sorting
            // again, so the value holds for this pass.
            if (u.isOwn) u.rank = c.rank;
        }
        EXPECT_FALSE(Race().CanCollectReward()) << "not while the race is open";
        RaceRecord().state = 2;
        EXPECT_EQ(Race().CanCollectReward(), c.can);
        const int before = Count(1);
        const int heard = claims;
        Race().CollectReward();
        StepFrames(1);
        EXPECT_EQ(Count(1), before + c.stars);
        EXPECT_TRUE(RaceRecord().isCollectReward);
        // The event is published even for the unpaid rank 21, so listeners learn that the claim is
        // closed.
        EXPECT_EQ(claims, heard + 1);
        Race().CollectReward();
        EXPECT_EQ(Count(1), before + c.stars) << "once";
    }
}

TEST_F(CollectionRaceTest, TheWindowThemesAndJoiningFollowTheRecord) {
    // The previous reward phase ended on Friday 1 March at 12:00, so this reset falls between
    // windows and keeps theme 1.
    At("2024-03-04 10:00:00 +08:00");  // Monday: last week's race is over
    Race().Init();
    EXPECT_EQ(RaceRecord().id, 1);
    EXPECT_FALSE(Race().IsOpen());
    At("2024-03-05 00:00:01 +08:00");
    Race().UpdateTime();
    EXPECT_EQ(RaceRecord().id, 2);
    EXPECT_TRUE(Race().IsOpen());
    EXPECT_TRUE(Race().IsAutoPop1());
    EXPECT_TRUE(Race().IsAutoPop2());
    EXPECT_TRUE(Race().IsShowGift());
    Race().OpenPageUI();
    EXPECT_FALSE(RaceRecord().isJoinIn) << "nothing collected: the intro page, no board";
    EXPECT_TRUE(RaceRecord().userInfos.empty());
    Race().AddCollection(3);
    Race().OpenPageUI();
    EXPECT_TRUE(RaceRecord().isJoinIn);
    // The shares fill 50 places and the player replaces the last opponent, so the size stays at
    // 50.
    EXPECT_EQ(RaceRecord().userInfos.size(), 50u);
    Race().SetPurchaseGift();
    EXPECT_FALSE(Race().IsShowGift());

    At("2024-03-08 00:00:00 +08:00");
    Race().UpdateTime();
    EXPECT_TRUE(Race().IsShowUI()) << "joined: the reward phase shows";
    EXPECT_TRUE(Race().IsShowFinishResult());
    // Once the result is marked as handled the entry disappears, although the reward phase runs
    // until noon.
    Race().SetResult();
    EXPECT_FALSE(Race().IsShowUI());
    // One second into the next window the record is reset: theme 2 was the last row, so it wraps
    // to 1, and joining, count and gift purchase start over.
    At("2024-03-12 00:00:01 +08:00");
    Race().UpdateTime();
    EXPECT_EQ(RaceRecord().id, 1) << "past the last row the themes start again";
    EXPECT_FALSE(RaceRecord().isJoinIn);
    EXPECT_EQ(RaceRecord().collectNum, 0);
    EXPECT_TRUE(Race().IsShowGift());
}

}  // namespace
}  // namespace Orvane
