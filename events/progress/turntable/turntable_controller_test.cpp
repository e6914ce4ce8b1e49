#include "events/progress/turntable/turntable_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/config/weekly_task_ports.h"
#include "engine/system/random.h"
#include "framework/widgets/red_point.h"
#include "events/progress/turntable/turntable_install.h"
#include "events/progress/turntable/turntable_test_world.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_win_feeds.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using namespace turntable_testing;

class CountedReports final : public WeeklyTaskReports {
public:
    void AddTask(WeeklyTaskType type, int num, int itemId) override {
        // Only reports under item 0 are summed, so a spin reported under another item would leave
        // the count at zero.
        if (type == WeeklyTaskType::Turntable && itemId == 0) spins += num;
    }
    int spins = 0;
};

class TurntableTest : public TurntableWorld {
protected:
    void SetUp() override {
        TurntableWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        DataPorts::Install<WeeklyTaskReports>(reports);
        // With a fixed seed the draws repeat from run to run.
        eng::random::Seed(41);
    }
    // Kept out of SetUp so that a test can call UseTables or InstallTurntable before Init runs.
    void Start() {
        Turntable().Init();
        StepFrames(1);
    }
    // A spin of a player past their first: no first-spin rule.
    TurntableCollectArgs Spin(int wheel, SpinPrice price = SpinPrice::Paid) {
        // The collect type follows the wheel, 2 for the paid one and 1 for the normal one, and is
        // independent of the price, so a spin paid with points still goes in as type 1 here.
        return Turntable().Collect(wheel, 1, wheel == 1 ? 2 : 1, price);
    }
    std::shared_ptr<CountedReports> reports = std::make_shared<CountedReports>();
};

TEST_F(TurntableTest, EachWheelHoldsItsRowsInSortOrder) {
    Start();
    std::vector<int> ids;
    for (const auto* row : *Turntable().GetTurntablCfgsByType(0)) ids.push_back(row->id);
    // Row 1 stands third, which shows that the order comes from Sort and not from the id.
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Turntable().GetTurntablCfgsByType(1)->size(), 8u);
    EXPECT_EQ(Turntable().GetTurntablBoxCfgsByType(1)->size(), 2u);
    EXPECT_EQ(Turntable().GetTurntablCfgsByType(2), nullptr);
}

TEST_F(TurntableTest, ThePlayersFirstSpinGivesRowOneWhateverItsWeight) {
    Start();
    const TurntableCollectArgs result = Turntable().Collect(0, 1, 1, SpinPrice::Paid);
    ASSERT_TRUE(result.isSuccess);
    EXPECT_EQ(result.id, 1);
    // No frame has been stepped and showAction has not run, so the grant has to happen inside
    // Collect itself.
    EXPECT_EQ(Count(1), 20) << "granted before the result is handed out";
    EXPECT_EQ(Record().totalCollectNum, 1);
}

TEST_F(TurntableTest, TheFirstSpinOfTheWheelWithoutRowOneIsDrawn) {
    Start();
    const TurntableCollectArgs result = Turntable().Collect(1, 1, 2, SpinPrice::Paid);
    ASSERT_TRUE(result.isSuccess);
    // The normal wheel holds ids 1 to 8, so an id of 9 or more shows that the fixed first prize
    // did not leak onto the paid wheel.
    EXPECT_GE(result.id, 9);
}

TEST_F(TurntableTest, ACycleGivesEveryPrizeOnceAndThenRefusesUntilANewCycle) {
    Start();
    std::set<int> won;
    for (int i = 0; i < 8; ++i) {
        const TurntableCollectArgs result = Spin(1);
        ASSERT_TRUE(result.isSuccess) << i;
        won.insert(result.id);
    }
    EXPECT_EQ(won.size(), 8u);
    EXPECT_TRUE(Turntable().IsAllCollected(1));
    // Lets the eighth spin's announcement arrive before the counter is read; otherwise it could be
    // mistaken for one from the refused spin.
    StepFrames(1);
    const int announced = rollStarts;
    EXPECT_FALSE(Spin(1).isSuccess);
    EXPECT_TRUE(Log().Contains("已经全部领取了！"));
    StepFrames(1);
    EXPECT_EQ(rollStarts, announced) << "a refused spin announces nothing";
    // The refused ninth spin must not move the wheel towards its next chest.
    EXPECT_EQ(Record().progressDic["1"], 8);
    Turntable().ClearCollectTurntableIdsDic();
    EXPECT_TRUE(Spin(1).isSuccess);
}

struct PointsCase {
    const char* name;
    int before;
    SpinPrice price;
    int after;
};

// Only a spin paid with points takes them: a card, advertisement or bought spin keeps the
// points banked towards the next free one.
TEST_F(TurntableTest, OnlyASpinPaidWithPointsTakesThem) {
    // A points spin takes five and stops at zero: 10 leaves 5, 5 leaves 0, and 3 leaves 0 instead
    // of -2.
    const PointsCase cases[] = {
        {"card or advertisement with 3 banked", 3, SpinPrice::Paid, 3},
        {"card or advertisement with 4 banked", 4, SpinPrice::Paid, 4},
        {"free spin with 10 banked", 10, SpinPrice::Points, 5},
        {"free spin with 5 banked", 5, SpinPrice::Points, 0},
        {"points spin with 3 banked", 3, SpinPrice::Points, 0},
    };
    Start();
    for (const PointsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Record().currentProgress = c.before;
        Turntable().ClearCollectTurntableIdsDic();
        ASSERT_TRUE(Spin(0, c.price).isSuccess);
        EXPECT_EQ(Turntable().GetCurrentProgress(), c.after);
    }
}

TEST_F(TurntableTest, TheAutoOpenFlagIsSetAtEachMultipleOfTheSpinPrice) {
    struct Case {
        int from, add;
        bool autoPop;
    };
    // The sum after adding decides: 4+1 and 0+5 land on 5 and 9+1 lands on 10, so they raise the
    // flag. 5+1 gives 6, which still holds a free spin but does not ask to open again.
    const Case cases[] = {{4, 1, true}, {5, 1, false}, {9, 1, true}, {3, 1, false}, {0, 5, true}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "+" + std::to_string(c.add));
        Record().currentProgress = c.from;
        // Lowered by hand so that a flag raised by the previous case cannot pass for this one's
        // result.
        Record().isAutoPop = false;
        Turntable().AddCurrentProgress(c.add);
        EXPECT_EQ(Record().isAutoPop, c.autoPop);
        EXPECT_EQ(Turntable().IsAutoPop(), c.autoPop);
    }
    // Despite its name, SetAutoPop lowers the flag, which the last case left raised.
    Turntable().SetAutoPop();
    EXPECT_FALSE(Record().isAutoPop);
}

TEST_F(TurntableTest, TheFirstUnlockFillsOneFreeSpinAndAsksToOpen) {
    Start();
    Record().currentProgress = 2;
    Turntable().FillCurrentProgress();
    EXPECT_EQ(Turntable().GetCurrentProgress(), 5);
    EXPECT_TRUE(Turntable().IsFree());
    EXPECT_TRUE(Turntable().IsAutoPop());
    EXPECT_TRUE(Record().isFree);
    EXPECT_EQ(Turntable().GetRemainProgress(), 0);
    // Only the points change here; the flags stored by the fill stay as they were, so the false
    // from IsAutoPop below comes from having fewer than five points.
    Record().currentProgress = 2;
    EXPECT_EQ(Turntable().GetRemainProgress(), 3);
    EXPECT_FALSE(Turntable().IsAutoPop()) << "no free spin, no automatic opening";
}

TEST_F(TurntableTest, ASpinIsRecordedCountedAndAnnounced) {
    Start();
    Record().totalCollectNum = 3;
    const TurntableCollectArgs result = Spin(0);
    ASSERT_TRUE(result.isSuccess);
    EXPECT_EQ(Turntable().GetCollectTurntableIdList(0), std::vector<int>{result.id});
    EXPECT_TRUE(Turntable().IsCollected(0, result.id));
    EXPECT_EQ(Turntable().GetProgressInt(0), 1);
    EXPECT_EQ(Record().totalCollectNum, 4);
    EXPECT_EQ(reports->spins, 1);
    StepFrames(1);
    EXPECT_EQ(rollStarts, 1);
    EXPECT_EQ(rewardPages, 0) << "the page shows the reward when the wheel stops";
    // Plays the part of the wheel coming to rest: the result carries the callback that opens the
    // reward page.
    result.showAction();
    StepFrames(1);
    EXPECT_EQ(rewardPages, 1);
}

// A prize excluded once won is left out of the next three draws in which it is a candidate,
// while the player is at most five levels past the level it was won at; in the cycle it was
// won in it is no candidate at all, so its count waits.
TEST_F(TurntableTest, AnExcludedPrizeSkipsThreeDrawsAsACandidateWithinFiveLevels) {
    Start();
    Record().totalCollectNum = 1;
    Record().guaranteDic["5"] = {3, 24};  // won at level 20
    Record().collectIdDic["0"] = {5};
    ASSERT_TRUE(Spin(0).isSuccess);
    EXPECT_EQ(Record().guaranteDic["5"].num, 3) << "a won prize is not tested";
    for (int draw = 1; draw <= 3; ++draw) {
        Turntable().ClearCollectTurntableIdsDic();
        // Level 25 is the last one at which release level 24 still excludes the prize; the next
        // test shows the entry dropped at 26.
        Player().level = 25;
        const TurntableCollectArgs result = Spin(0);
        ASSERT_TRUE(result.isSuccess);
        EXPECT_NE(result.id, 5) << draw;
        EXPECT_EQ(Record().guaranteDic["5"].num, 3 - draw);
    }
    Turntable().ClearCollectTurntableIdsDic();
    Spin(0);
    // The log is checked and not the entry, because this same spin may draw prize 5 again and
    // write a new one.
    EXPECT_TRUE(Log().Contains("保底重置 id:5")) << "spent: dropped at the next test";
}

TEST_F(TurntableTest, AnExclusionLapsesOncePastFiveLevels) {
    Start();
    Record().totalCollectNum = 1;
    Record().guaranteDic["7"] = {3, 24};
    Player().level = 26;
    Spin(0);
    EXPECT_FALSE(Record().guaranteDic.contains("7"));
    EXPECT_TRUE(Log().Contains("保底重置 id:7"));
}

TEST_F(TurntableTest, WinningAnExcludablePrizeStartsItsEntry) {
    // With a single row the draw can only give prize 5, and the entry it writes has the same {3,
    // 24} that the tests above set by hand.
    UseTables(R"({"game_turntable":[{"id":5,"Type":0,"Sort":1,"RewardType":[3],"RewardAmount":[1],"Ratio":8,"Guarante":1}]})",
              kChestRows);
    Start();
    ASSERT_TRUE(Spin(0).isSuccess);
    EXPECT_EQ(Record().guaranteDic["5"].num, 3);
    EXPECT_EQ(Record().guaranteDic["5"].releaseLevel, 24);
}

// With every candidate excluded the spin still pays, drawn from the prizes not yet won; the
// exclusions tested still count down.
TEST_F(TurntableTest, ASpinWhoseCandidatesAreAllExcludedStillPaysAPrizeNotYetWon) {
    Start();
    Record().totalCollectNum = 1;
    // Leaves only 5 and 7 to win, both excluded. Testing them takes each count from 2 to 1, then
    // the fallback draw picks one and its win sets that count back to 3.
    Record().collectIdDic["0"] = {1, 2, 3, 4, 6, 8};
    Record().guaranteDic["5"] = {2, 30};
    Record().guaranteDic["7"] = {2, 30};
    const TurntableCollectArgs result = Spin(0);
    ASSERT_TRUE(result.isSuccess);
    ASSERT_TRUE(result.id == 5 || result.id == 7) << result.id;
    EXPECT_GT(Count(3) + Count(1), 0);
    const std::string other = result.id == 5 ? "7" : "5";
    EXPECT_EQ(Record().guaranteDic[other].num, 1);
    EXPECT_EQ(Record().guaranteDic[std::to_string(result.id)].num, 3) << "won again: a fresh entry";
}

TEST_F(TurntableTest, AChestWhoseRowsAreAllExcludedStillPays) {
    Start();
    Record().progressDic["0"] = 5;
    // The release level is far out of reach, so the entries cannot lapse by level and both chest
    // rows really are excluded.
    Record().guaranteBoxDic["1"] = {5, 99999};
    Record().guaranteBoxDic["2"] = {5, 99999};
    const TurntableBoxCollectArgs result = Turntable().CollectBox(0);
    ASSERT_TRUE(result.isSuccess);
    EXPECT_TRUE(result.id == 1 || result.id == 2);
    EXPECT_FALSE(Turntable().IsRewardBox(0));
}

TEST_F(TurntableTest, EveryFifthSpinOfAWheelMakesOnlyItsChestDueAndItPaysOnce) {
    Start();
    Record().totalCollectNum = 1;
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(Spin(1).isSuccess);
        // The bar wraps on the spin that earns the chest: four spins read 0.8, the fifth reads 0
        // while IsRewardBox turns true.
        EXPECT_FLOAT_EQ(Turntable().GetProgress(1), static_cast<float>(i % 5) / 5.0f);
        EXPECT_EQ(Turntable().IsRewardBox(1), i == 5) << i;
    }
    EXPECT_FALSE(Turntable().IsRewardBox(0));
    const int stars = Count(1);
    const int cards = Count(3);
    const TurntableBoxCollectArgs chest = Turntable().CollectBox(1);
    ASSERT_TRUE(chest.isSuccess);
    EXPECT_TRUE(chest.id == 3 ? Count(1) == stars + 60 : Count(3) == cards + 4);
    // The chest is booked under the progress it was earned at, and the spin counter stays at 5.
    // That entry is what makes the second CollectBox at the same progress fail.
    EXPECT_EQ(Record().boxCollectDic["1"], std::vector<int>{5});
    EXPECT_EQ(Record().totalCollectBoxNum, 1);
    EXPECT_FALSE(Turntable().IsRewardBox(1));
    EXPECT_FALSE(Turntable().CollectBox(1).isSuccess) << "a chest is paid once";
    EXPECT_EQ(Record().totalCollectBoxNum, 1);
    EXPECT_EQ(Record().progressDic["1"], 5);
}

TEST_F(TurntableTest, AnExcludableChestRowSkipsTheWheelsNextFiveChests) {
    // Weights 10 and 0 take chance out of the test: the first running sum is already 10, which any
    // drawn number reaches, so row 2 wins whenever it is a candidate and row 1 only when row 2 is
    // excluded.
    UseTables(kWheelRows, R"({"game_turntablebox":[
      {"id":2,"Type":0,"Sort":1,"RewardType":[3],"RewardAmount":[2],"Ratio":10,"Guarante":1},
      {"id":1,"Type":0,"Sort":2,"RewardType":[1],"RewardAmount":[30],"Ratio":0},
      {"id":3,"Type":1,"Sort":1,"RewardType":[1],"RewardAmount":[60],"Ratio":30}]})");
    Start();
    Record().progressDic["0"] = 5;
    ASSERT_EQ(Turntable().CollectBox(0).id, 2);
    EXPECT_EQ(Record().guaranteBoxDic["2"].num, 5);
    // Progress 10, 15, 20, 25 and 30 each make a new chest due and use up one of the five skips,
    // so row 2 returns at 35.
    for (int chest = 2; chest <= 6; ++chest) {
        Record().progressDic["0"] = 5 * chest;
        EXPECT_EQ(Turntable().CollectBox(0).id, 1) << chest;
    }
    Record().progressDic["0"] = 35;
    EXPECT_EQ(Turntable().CollectBox(0).id, 2);
}

TEST_F(TurntableTest, EverySpinAndEveryWinPointSetsTheBadge) {
    Start();
    std::vector<bool> badges;
    // Registered after Start(), so a badge sent during start-up is not collected. Other buttons
    // share this event, hence the filter on the key.
    PubSubManager::instance().Register(GameGlobalEventConfig::RedPoint_Set, 4245,
                                       PayloadHandler([&](const std::any& p) {
                                           const auto& e = std::any_cast<const RedPoint::Event&>(p);
                                           if (e.key == RedPoint::Key::Turntable_Btn) badges.push_back(e.has);
                                       }, this, 3));
    // The fifth point turns the badge on, and the points spin takes the bank back to 0 and turns
    // it off; a frame after each step keeps the two events in order.
    Record().currentProgress = 4;
    Turntable().AddCurrentProgress(1);
    StepFrames(1);
    Spin(0, SpinPrice::Points);
    StepFrames(1);
    EXPECT_EQ(badges, (std::vector<bool>{true, false}));
}

TEST_F(TurntableTest, EachWinBanksAPointOnlyOnceTheTurntableIsUnlocked) {
    InstallTurntable();
    Start();
    LevelWinFeeds::Announce(20);
    EXPECT_EQ(Turntable().GetCurrentProgress(), 1);
    // The win feed ignores the announced level and asks whether the system is unlocked, so it is
    // the player's own level that has to drop to lock the turntable.
    Player().level = 4;
    LevelWinFeeds::Announce(4);
    EXPECT_EQ(Turntable().GetCurrentProgress(), 1);
    EXPECT_EQ(LobbyPorts::Get<TurntableQueries>().GetRemainProgress(), 4) << "the lobby reads the controller";
}

}  // namespace
}  // namespace Orvane
