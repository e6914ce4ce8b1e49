/*
 * Checks the pop-up counters against the real preference store and the level rule as a pure
 * function. The counter tests ask a rule twelve times through TrueAt and compare the call numbers
 * that answered true, so both the period and the first hit are pinned down. The level rule runs
 * through a table of levels around one unlock level.
 */
#include "lobby/home/procedure_counters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/prefs_data_service.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

using namespace AutoPopExit;

class CountersTest : public eng::testing::AppFixture {
protected:
    // The calls out of 1..12 at which the rule answers true.
    template <typename Rule>
    std::vector<int> TrueAt(Rule rule) {
        std::vector<int> at;
        for (int call = 1; call <= 12; ++call) {
            if (rule()) at.push_back(call);
        }
        return at;
    }
};

TEST_F(CountersTest, FirstTimeThenEveryFifth) {
    // Call 1 stores 0 and answers true; calls 2 to 6 and 7 to 11 each count to 5 and reset.
    EXPECT_EQ(TrueAt([] { return CheckAutoPopExit("christmas_auto_exit", 5); }), (std::vector<int>{1, 6, 11}));
    EXPECT_EQ(PrefsDataService::GetInt("christmas_auto_exit"), 1) << "call 12 leaves the count at 1";
}

TEST_F(CountersTest, EveryFifthButNotTheFirst) {
    // Here call 1 counts as well, so the fifth call already reaches 5.
    EXPECT_EQ(TrueAt([] { return CheckAutoPopExitNoFirst("cp_reward_auto_exit", 5); }), (std::vector<int>{5, 10}));
}

TEST_F(CountersTest, ThePiggyOpensEveryThirdReturnOnlyWhileItsFillRuleHolds) {
    // the step's rule: fill to show, then count, then the third
    auto step = [](bool full) {
        if (!full) return false;
        AddAutoPopExit("pig_auto_exit", 1);
        return IsAutoPopExit("pig_auto_exit", 3);
    };
    // Call 12 resets the count, so the second run below starts from 0 under the same key.
    EXPECT_EQ(TrueAt([&] { return step(true); }), (std::vector<int>{3, 6, 9, 12}));
    // Calls 1, 3 and 5 bring the count to 3, then 7, 9 and 11 do so again.
    int call = 0;
    // full only on odd calls: only those count
    EXPECT_EQ(TrueAt([&] { return step(++call % 2 == 1); }), (std::vector<int>{5, 11}));
}

struct LevelRuleCase {
    int level;
    bool marked;
    bool holds;
    bool setsMark;
};

class OfferLevelRuleTest : public ::testing::TestWithParam<LevelRuleCase> {};

TEST_P(OfferLevelRuleTest, AtUnlockPlusOffsetOnceThenEveryEighth) {
    const LevelRuleCase c = GetParam();
    // the starter pack: unlock level 10, offset 1
    const OfferLevelRule rule = EvaluateOfferLevelRule(c.level, 10, 1, c.marked);
    EXPECT_EQ(rule.holds, c.holds) << "level " << c.level;
    EXPECT_EQ(rule.setMark, c.setsMark);
}

// The due level is 10 + 1 = 11, so 19, 27 and 35 lie 8, 16 and 24 past it. Level 35 unmarked holds
// without setting the mark, because only the due level itself does that. Level 3 lies 8 before it
// and must not hold although the remainder is 0.
INSTANTIATE_TEST_SUITE_P(StarterPack, OfferLevelRuleTest,
                         ::testing::Values(LevelRuleCase{10, false, false, false}, LevelRuleCase{11, false, true, true},
                                           LevelRuleCase{11, true, false, false}, LevelRuleCase{12, false, false, false},
                                           LevelRuleCase{18, true, false, false}, LevelRuleCase{19, true, true, false},
                                           LevelRuleCase{27, true, true, false}, LevelRuleCase{35, false, true, false},
                                           LevelRuleCase{3, false, false, false}));

}  // namespace
}  // namespace Orvane
