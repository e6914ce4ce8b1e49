/*
 * Drives the rebate through purchases and new days and checks box states, payouts, analytics and
 * the change of round. The expected numbers come from the tables in the shared test world: round 1
 * opens at 1, 2, 3, 5 and 8 purchases, round 2 at 1, 2 and 3. No test depends on another, since
 * the fixture sets the world up for each.
 */
#include "events/seasonal/rebate/recharge_rebate_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "events/seasonal/rebate/rebate_test_world.h"

namespace Orvane {
namespace {

using namespace rebate_testing;
using State = RechargeRebateController::AwardBoxState;

class RechargeRebateTest : public RebateWorld {};

TEST_F(RechargeRebateTest, EachPurchaseOpensTheBoxesItReaches) {
    struct Step {
        int bought;  // in total
        std::vector<State> states;
        int next;
    };
    // Each row gives the total bought, the five box states and the purchases missing to the next
    // box. At a total of 4 the next box opens at 5, so 1 is missing; at 8 none is locked and the
    // answer is 0.
    const Step steps[] = {
        {0, {State::Locked, State::Locked, State::Locked, State::Locked, State::Locked}, 1},
        {1, {State::Claimable, State::Locked, State::Locked, State::Locked, State::Locked}, 1},
        {4, {State::Claimable, State::Claimable, State::Claimable, State::Locked, State::Locked}, 1},
        {8, {State::Claimable, State::Claimable, State::Claimable, State::Claimable, State::Claimable}, 0},
    };
    int bought = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.bought);
        // Totals become differences, so the loop buys 0, 1, 3 and 4.
        Bought(s.bought - bought);
        bought = s.bought;
        EXPECT_EQ(Rebate().RechargeCount(), s.bought);
        std::vector<State> states;
        for (int id = 1; id <= 5; ++id) states.push_back(Rebate().GetBoxState(id));
        EXPECT_EQ(states, s.states);
        EXPECT_EQ(Rebate().GetNextAwardVal(), s.next);
    }
}

TEST_F(RechargeRebateTest, PurchasesWhileLockedAreNotCounted) {
    // Puts the unlock level above the player's 20, so UpdatePayCnt returns before it counts.
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::RechargeRebate)] = 99;
    Bought(2);
    EXPECT_EQ(Rebate().RechargeCount(), 0);
}

TEST_F(RechargeRebateTest, ClaimingThreeBoxesGivesOnePageAndThreeRankEvents) {
    Bought(3);
    int closed = 0;
    Rebate().ReceiveAward([&closed] { ++closed; });
    // Boxes 1 to 3 pay 10 + 20 + 30 stars, with one rank event for each.
    EXPECT_EQ(Stars(), 60);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Sent("ChargeRewards_rank"), 3);
    EXPECT_FALSE(Rebate().IsCanGetAward());
    Rebate().ReceiveAward([&closed] { ++closed; });
    EXPECT_EQ(Stars(), 60) << "claimed once";
}

// The last box claimed on Monday: Monday's further purchases go with the round, and Tuesday's
// first new day starts the next round from 0.
TEST_F(RechargeRebateTest, AWhollyClaimedRoundGivesWayOnTheNextNewDay) {
    Bought(8);
    // All five boxes are open but none is claimed, so this new day must not end the round.
    NewDay();
    EXPECT_EQ(Rebate().RechargeRound(), 1) << "boxes still to claim";
    Rebate().ReceiveAward(nullptr);
    // Takes the count to 10, past the last box at 8; the reset to 0 below shows that the extra two
    // are not carried over.
    Bought(2);
    EXPECT_EQ(Rebate().RechargeRound(), 1);
    NewDay();
    EXPECT_EQ(Rebate().RechargeRound(), 2);
    EXPECT_EQ(Rebate().RechargeCount(), 0);
    EXPECT_FALSE(Record().isOpenView);
    EXPECT_TRUE(Rebate().IsShowRechargeRebateEnter());
    // the last round stays where it is, its entrance gone for good
    Bought(3);
    Rebate().ReceiveAward(nullptr);
    NewDay();
    EXPECT_EQ(Rebate().RechargeRound(), 2);
    EXPECT_TRUE(Rebate().IsGetAllRoundAward());
    EXPECT_FALSE(Rebate().IsShowRechargeRebateEnter());
}

TEST_F(RechargeRebateTest, ARoundWithoutRowsAnswersFalseEverywhere) {
    // The table has no round 7 or 8, so both the current and the next round come back empty.
    Record().round = 7;
    EXPECT_TRUE(Rebate().GetCurRoundInfo().empty());
    EXPECT_FALSE(Rebate().IsCanGetAward());
    EXPECT_FALSE(Rebate().IsGetAllRoundAward());
    EXPECT_FALSE(Rebate().IsHaveNextRound());
    EXPECT_EQ(Rebate().GetNextAwardVal(), 0);
}

}  // namespace
}  // namespace Orvane
