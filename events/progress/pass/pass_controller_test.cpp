/*
 * Drives the pass controller through its cycle and compares the saved record, the held items and
 * the opened pages with what the rules call for. Tests usually start a cycle with a win or a
 * direct activation, write levels or points straight into the record, and then call the controller
 * step under test. Points travel from the staging count to the rows of the current theme, and a
 * finished row then becomes claimable. The bank is a separate count, paid out by the dialog at the
 * end of a cycle. The tables used here give rows 1 to 3 the rates 3, 4 and 2, with row 4 at the
 * top.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_data.h"
#include "framework/widgets/ui_tips_page.h"

namespace Orvane {
namespace {

using namespace pass_testing;
using Ev = GameGlobalEventConfig;

class PassRulesTest : public PassWorld {
protected:
    // The base world has to stand before Init runs, so every test starts with an initialised
    // controller.
    void SetUp() override {
        PassWorld::SetUp();
        Pass().Init();
    }
    // The row entry of the current theme at `level`.
    static ::PassProgress& Entry(int level) { return Record().ProgressDic[PassController::GetProgressKey(Record().Theme, level)]; }
    // Closes the end-of-cycle dialog the controller opened last.
    void CloseDialog() {
        ASSERT_FALSE(opened.empty());
        auto vo = std::any_cast<std::shared_ptr<UITipsConfirmPageVo>>(opened.back().data);
        vo->OnClosed();
    }
    std::vector<int> upgrades;  // levels heard on "EventID_Pass_Upgrate"
    void ListenUpgrades() {
        PubSubManager::instance().Register(Ev::EventID_Pass_Upgrate, 4711, PayloadHandler([this](const std::any& p) {
                                               upgrades.push_back(std::any_cast<int>(p));
                                           }, this, 1));
    }
};

// A win below the unlock level adds to the bank and stages nothing. The win at level 5 both starts
// the cycle and counts in it, so one point is staged while the bank, which kept the earlier win,
// holds 2. The five rows are levels 0 to 4.
TEST_F(PassRulesTest, AFreshInstallStartsItsFirstCycleInThemeOneWithTheFirstWinAtTheUnlockLevel) {
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::None);
    EXPECT_EQ(Record().Theme, 1);
    EXPECT_EQ(Record().Level, 0);
    Player().level = 3;  // below the unlock level: only the bank counts
    Win();
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::None);
    EXPECT_EQ(Record().BankProgress(), 1);
    EXPECT_EQ(Record().StagingProgress(), 0);

    Player().level = 5;
    Win();
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_EQ(Record().Theme, 1);
    EXPECT_EQ(Record().Level, 1);
    EXPECT_TRUE(Entry(0).IsFinish) << "the level-0 row is claimable at once";
    EXPECT_EQ(Record().StagingProgress(), 1);
    EXPECT_EQ(Record().BankProgress(), 2);
    EXPECT_EQ(Record().ProgressDic.size(), 5u);
    EXPECT_EQ(Pass().GetRemainingPassTime(), 30 * kDay);
}

TEST_F(PassRulesTest, ARunningCycleIsNeverRestarted) {
    Win();
    const auto start = Record().PassStartTime;
    // A mark on the row: a restart would wipe it, so finding 2 again shows that the second
    // activation left the progress alone.
    Entry(1).RateProgress = 2;
    Elapse(3 * kDay);
    Pass().ActivatePassEvent();
    EXPECT_EQ(Record().PassStartTime, start);
    EXPECT_EQ(Entry(1).RateProgress, 2);
    EXPECT_TRUE(Log().Contains("通行证已经在激活状态中。"));
}

struct Carry {
    const char* name;
    // The starting state: the current level, the points already on its row, and the points waiting
    // to be applied.
    int level, progress, staged;
    int wantLevel, wantProgress;  // the level reached and the points on its row
    std::vector<int> ups;         // levels announced, in order
    bool topFinished;
};

// Five points on row 1 holding 2 of 3 show the carry: one fills row 1, four fill row 2, and level
// 3 starts at 0. Nine points are exactly 3+4+2, so the top is reached but not finished. Once
// there, a single point or the 21 left over from 30 give the same result: the row is finished at 2
// and nothing stays staged.
TEST_F(PassRulesTest, StagedPointsFillEachRowAtItsRateAndCarryTheRestToTheNext) {
    ListenUpgrades();
    const Carry cases[] = {
        {"part of a row", 1, 0, 2, 1, 2, {}, false},
        {"five on a row of three holding two", 1, 2, 5, 3, 0, {2, 3}, false},
        {"one short of the second row", 1, 0, 6, 2, 3, {2}, false},
        {"three rows up to the top", 1, 0, 9, 4, 0, {2, 3, 4}, false},
        {"one point finishes the top row", 4, 0, 1, 4, 2, {}, true},
        {"the top row takes every point left", 1, 0, 30, 4, 2, {2, 3, 4}, true},
    };
    for (const Carry& c : cases) {
        SCOPED_TRACE(c.name);
        // A running cycle ignores activation, so the cycle of the previous case has to be reset
        // before a new one can start.
        Pass().ResetPassCycle();
        Pass().ActivatePassEvent();
        // Rows below the starting level are marked finished, as a climb to that level would leave
        // them; for level 4 these are rows 1 to 3.
        for (int l = 1; l < c.level; ++l) {
            Entry(l).IsFinish = true;
            Entry(l).RateProgress = 9;
        }
        Record().Level = c.level;
        Entry(c.level).RateProgress = c.progress;
        Record().SetStagingProgress(c.staged);
        // The list is shared by all cases and is emptied here, after the setup, so that it holds
        // only what this case's points announce.
        upgrades.clear();
        FakeTrack track;
        Apply(track);
        StepFrames(2);
        EXPECT_EQ(Record().Level, c.wantLevel);
        EXPECT_EQ(Entry(c.wantLevel).RateProgress, c.wantProgress);
        EXPECT_EQ(Entry(c.wantLevel).IsFinish, c.topFinished);
        EXPECT_EQ(Record().StagingProgress(), 0);
        EXPECT_EQ(upgrades, c.ups);
    }
}

// The 9 replaces the point staged by the win. Each level-up finishes its whole group of add, up
// and scroll before the next row begins, and the mask spans all of them. Since 3+4+2 uses up the
// nine points, row 4 gets no add step.
TEST_F(PassRulesTest, ThreeLevelUpsAnimateOneAfterAnotherBeforeTheMaskLifts) {
    Win();
    Record().SetStagingProgress(9);  // rows of 3, 4 and 2
    FakeTrack track;
    Apply(track);
    const std::vector<std::string> want = {"mask on", "add 1+3", "up 1/4", "scroll", "add 2+4", "up 2/4",
                                           "scroll",  "add 3+2", "up 3/4", "scroll", "mask off"};
    EXPECT_EQ(track.steps, want);
    EXPECT_EQ(Record().Level, 4);
}

// While the first call is still animating, a second one must return without touching its track or
// the points. Four points fill row 1 and put one on row 2; applied twice, they would make eight
// and end on level 3 instead.
TEST_F(PassRulesTest, OpeningThePageAgainWhileThePointsAnimateAppliesThemOnce) {
    Win();
    Record().SetStagingProgress(4);
    FakeTrack first;
    FakeTrack second;
    auto a = Pass().CostStagintProgress(first);
    auto b = Pass().CostStagintProgress(second);
    StepUntil([] { return !PassController::instance().IsCosting(); }, 2000);
    EXPECT_EQ(Record().Level, 2);
    EXPECT_EQ(Entry(2).RateProgress, 1);
    EXPECT_TRUE(second.steps.empty());
}

TEST_F(PassRulesTest, NoStagedPointsOnlyShowAndHideTheMask) {
    Win();
    // The win staged a point of its own, which has to go for the empty case.
    Record().SetStagingProgress(0);
    FakeTrack track;
    Apply(track);
    EXPECT_EQ(track.steps, (std::vector<std::string>{"mask on", "mask off"}));
    EXPECT_EQ(Record().Level, 1);
}

// Seven points are 3+4, so rows 1 and 2 finish and join row 0, which was finished at activation.
// Passing true claims the free track, marked by IsNGetReward, and leaves the paid marks alone. The
// callback runs once for the whole batch, not once per row, and a claim that finds nothing does
// not run it.
TEST_F(PassRulesTest, AClaimTakesEveryFinishedUnclaimedRewardOfOneTrackAtOnce) {
    Win();
    Record().SetStagingProgress(7);  // finishes rows 1 and 2
    FakeTrack track;
    Apply(track);
    int calls = 0;
    Pass().GetAllReward([&calls] { ++calls; }, true);
    EXPECT_EQ(Held(1), 5 + 10 + 20);
    EXPECT_EQ(Held(3), 1) << "row 2's free reward has a card too";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Entry(0).IsNGetReward && Entry(1).IsNGetReward && Entry(2).IsNGetReward);
    EXPECT_FALSE(Entry(0).IsHGetReward);

    Pass().GetAllReward([&calls] { ++calls; }, true);
    EXPECT_EQ(calls, 1) << "nothing left to claim calls nothing";
    EXPECT_EQ(Held(1), 35);
}

// The badge also looks at staged points that have not been applied yet: with row 0 claimed, one
// staged point of three leaves it dark and three light it. On level 4 there is no further level to
// gain, so five staged points do not count, and only a claimable reward can light it.
TEST_F(PassRulesTest, TheBadgeLightsForClaimableRewardsAndAFullBarBelowTheTop) {
    EXPECT_FALSE(Pass().IsHaveReward()) << "no cycle";
    Win();
    EXPECT_TRUE(Pass().IsHaveReward()) << "the level-0 row";
    Pass().GetAllReward(nullptr, true);
    EXPECT_FALSE(Pass().IsHaveReward()) << "one point of three";
    Record().SetStagingProgress(3);
    EXPECT_TRUE(Pass().IsHaveReward()) << "a full bar";
    Record().Level = 4;
    Record().SetStagingProgress(5);
    EXPECT_FALSE(Pass().IsHaveReward()) << "at the top a full bar alone does not";
    Pass().CheckBuyPass(ShopRow(10001));
    EXPECT_TRUE(Pass().IsHaveReward()) << "the paid reward of row 0 once a pass is owned";
}

struct BankCase {
    const char* name;
    int bank;
    bool bought;
    // Gems are item 2, whose count is cleared before each case so that this is the full amount
    // held afterwards.
    int paid;      // gems
    int bankLeft;
};

// A step is 10 points and pays 50 gems, but exactly 10 pays nothing while 11 pays 50. With 25
// points two whole steps pay 100 and the odd 5 are dropped, as the bank goes to 0. Whenever
// nothing is paid, the bank keeps its points.
TEST_F(PassRulesTest, TheEndOfCycleDialogPaysTheBankOnlyStrictlyAboveOneStepAndOnlyToABuyer) {
    const BankCase cases[] = {
        {"exactly one step", 10, true, 0, 10},   {"one step and a point", 11, true, 50, 0},
        {"two steps and a half", 25, true, 100, 0}, {"no purchase", 25, false, 0, 25},
        {"below a step", 4, true, 0, 4},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one record, so the purchase flag and its time are cleared along with the
        // gems; otherwise the case without a purchase could inherit the buyer before it.
        Record().IsBuyPass = false;
        Record().BuyPassTime = eng::DateTime::Min();
        ItemController::instance().ClearItemCount(2);
        Pass().ResetPassCycle();
        Pass().ActivatePassEvent();
        if (c.bought) Pass().CheckBuyPass(ShopRow(10001));
        Record().SetBankProgress(c.bank);
        Elapse(30 * kDay);
        ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::InBooking);
        opened.clear();
        int closed = 0;
        Pass().CheckBankReward([&closed] { ++closed; });
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name, "UITipsConfirmPage");
        EXPECT_EQ(closed, 0) << "the rest waits for the dialog";
        CloseDialog();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Held(2), c.paid);
        EXPECT_EQ(Record().BankProgress(), c.bankLeft);
        EXPECT_TRUE(Record().IsResult);
        // IsResult now marks this cycle as settled, so a second check opens no page and does not
        // run its callback either: closed stays at 1.
        opened.clear();
        Pass().CheckBankReward([&closed] { ++closed; });
        EXPECT_TRUE(opened.empty()) << "once per ended cycle";
        EXPECT_EQ(closed, 1);
        Elapse(kDay);  // the next cycle
        ASSERT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    }
}

TEST_F(PassRulesTest, TheDialogWaitsForTheBookingDay) {
    Win();
    Pass().CheckBankReward(nullptr);
    EXPECT_TRUE(opened.empty());
}

// Product 10003 sets only the upgrade flag, which this query does not read, so it still answers
// true after that purchase. The state is varied to show that it plays no part in the answer.
TEST_F(PassRulesTest, IsHasNotBuyPassLooksAtThePassAndTheHighPassInAnyState) {
    struct C {
        int product;
        bool want;
    };
    for (const C& c : {C{10001, false}, C{10002, false}, C{10003, true}}) {
        for (::PassState state : {::PassState::None, ::PassState::Activated, ::PassState::InBooking}) {
            Record().IsBuyPass = Record().IsBuyHeightPass = Record().IsBuyUpgratePass = false;
            Record().PassState = state;
            EXPECT_TRUE(Pass().IsHasNotBuyPass());
            Pass().CheckBuyPass(ShopRow(c.product));
            EXPECT_EQ(Pass().IsHasNotBuyPass(), c.want) << c.product << " state " << static_cast<int>(state);
        }
    }
}

// Product 10003 counts as the high pass here as well as the upgrade, although IsHasNotBuyPass does
// not see it as a pass. During booking both track queries answer false even with the flags still
// set.
TEST_F(PassRulesTest, ThePaidTrackOpensForAnyProductOnlyWhileTheCycleRuns) {
    struct C {
        int product;
        bool pass, high, upgrade;
    };
    for (const C& c : {C{10001, true, false, false}, C{10002, false, true, false}, C{10003, false, true, true}}) {
        Record().IsBuyPass = Record().IsBuyHeightPass = Record().IsBuyUpgratePass = false;
        Record().PassState = ::PassState::Activated;
        Pass().CheckBuyPass(ShopRow(c.product));
        EXPECT_EQ(Pass().IsByPassAndActivatePass(), c.pass) << c.product;
        EXPECT_EQ(Pass().IsByPassHeightAndActivatePass(), c.high) << c.product;
        EXPECT_EQ(Pass().IsBuyUpgratePass(), c.upgrade) << c.product;
        Record().PassState = ::PassState::InBooking;
        EXPECT_FALSE(Pass().IsByPassAndActivatePass() || Pass().IsByPassHeightAndActivatePass());
    }
}

TEST_F(PassRulesTest, APassProductCompletesWithItsThemesRewardsAndTheFlag) {
    Win();
    Pass().CompletePassPurchase(ShopRow(10002));
    EXPECT_TRUE(Pass().IsByPassHeightAndActivatePass());
    EXPECT_EQ(Held(1), 800);
    EXPECT_EQ(Held(3), 3);
    // Rewards are looked up by the theme in the record, so changing it is enough to get another
    // list for a product.
    Record().Theme = 2;
    EXPECT_EQ(Pass().GetRewardInfoByCfg(ShopRow(10001)), (std::vector<RewardInfo>{{1, 301, 0}}));
}

TEST_F(PassRulesTest, ThemesRunRoundAndClearingAThemeLeavesKeysOfOthers) {
    EXPECT_EQ(Pass().MaxThemeId, 2);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Pass().ChangeTheme();
        seen.push_back(Record().Theme);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(PassController::GetProgressKey(2, 15), "2_15");
    Record().ProgressDic["1_3"] = {};
    // Theme 10 shares its first digit with theme 1. Clearing theme 1 has to match the key up to
    // and including the underscore, or this row would be lost too.
    Record().ProgressDic["10_3"] = {};
    Record().ProgressDic["2_1"] = {};
    Pass().ClearCurThemeProgress();
    EXPECT_EQ(Record().ProgressDic.count("1_3"), 0u);
    EXPECT_EQ(Record().ProgressDic.count("10_3"), 1u);
    EXPECT_EQ(Record().ProgressDic.count("2_1"), 1u);
}

TEST_F(PassRulesTest, TheTipsPopUpOncePerInstallAndOnlyWhileACycleRuns) {
    int goOn = 0;
    Pass().ProcedureShopPassTips([&goOn] { ++goOn; });
    EXPECT_EQ(goOn, 1) << "no cycle: the lobby goes on";
    Win();
    // The first call inside a cycle opens the pass page with the tips over it and does not run the
    // callback. IsShowTips is set by then, so the next call opens nothing and goes straight on.
    Pass().ProcedureShopPassTips([&goOn] { ++goOn; });
    EXPECT_EQ(goOn, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].name, "UIPassPage1");
    EXPECT_EQ(opened[1].name, "UIPassTipsPage1");
    EXPECT_TRUE(Record().IsShowTips);
    Pass().ProcedureShopPassTips([&goOn] { ++goOn; });
    EXPECT_EQ(goOn, 2);
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace Orvane
