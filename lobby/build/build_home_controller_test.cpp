/*
 * Drives BuildHomeController from the outside and checks what it leaves in the progress record,
 * the star count, the scene's call log and the stored text. Most tests put a record in place first
 * and call Start after it, because start-up adds missing homes and settles steps that are already
 * covered. They then act through Homes() or a tap on scene.current. Tests that run a table of
 * cases end each pass with Fresh, so that one case does not feed the next.
 */
#include "lobby/build/build_home_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/prefs_data_service.h"
#include "engine/storage/store.h"
#include "lobby/build/build_home_test_world.h"

namespace {

using GameConfig::BuildType;
using Orvane::BuildHomeController;
using Orvane::testing::BuildHomeFixture;

class BuildHomeControllerTest : public BuildHomeFixture {
protected:
    // Holds the arguments of CostCoin's callback; called tells a callback that reported false from
    // one that did not run.
    struct Result {
        bool called = false;
        bool step = false;
        bool home = false;
        int number = 0;
    };
    // The lambda writes to a local by reference, so this works only while CostCoin calls back
    // before it returns. A controller that called back later would write to a dead variable.
    Result Tap() {
        Result r;
        Homes().CostCoin([&r](bool step, bool home, int number) { r = {true, step, home, number}; });
        return r;
    }
};

// The payment is the cost divided by 20 in whole numbers, raised to at least 1, then cut to what
// is still due and to the stars held. A cost of 19 gives 0, raised to 1. A cost of 100 with 95
// paid gives 5 with 5 due, but with 3 stars held only 3 are taken and the step stays open.
TEST_F(BuildHomeControllerTest, ATapPaysATwentiethOfTheStepTruncatedAtLeastOneAndNoMoreThanDueOrHeld) {
    struct Case {
        const char* what;
        int buildId;  // steps finished on home 1: the open step costs 100, 30 or 19
        int paid;
        int stars;
        int pay;
        bool stepDone;
    } const cases[] = {
        {"cost 100 pays 5", 0, 0, 500, 5, false},
        {"cost 30 pays 30 div 20", 1, 0, 500, 1, false},
        {"cost 19 pays the floor of 1", 2, 0, 500, 1, false},
        {"3 stars with 5 due", 0, 95, 3, 3, false},
        {"the last 5 finish the step", 0, 95, 50, 5, true},
        {"no stars", 0, 0, 0, 0, false},
        {"less due than a tap", 1, 29, 500, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record() = ::BuildHomeData{};
        Start();
        // BuildId counts finished steps, so the step being paid for is BuildId + 1.
        scene.current->BuildId = c.buildId;
        scene.current->CostMoney = c.paid;
        // A payment is recorded twice: as a number in CostMoney for the open step, and as text in
        // the dictionary under the step's number.
        if (c.paid > 0) scene.current->BuildIdCostMoneyDic[std::to_string(c.buildId + 1)] = std::to_string(c.paid);
        SetStars(c.stars);
        // Drops whatever Start logged, so that entries 0 and 1 checked below can only come from
        // the tap.
        scene.calls.clear();
        const Result r = Tap();
        EXPECT_EQ(Stars(), c.stars - c.pay);
        EXPECT_TRUE(r.called);
        EXPECT_EQ(r.step, c.stepDone);
        EXPECT_FALSE(r.home);
        // The callback names the step that was tapped, even when the tap finished it: with BuildId
        // 0 and 95 of 100 paid it reports 1 while BuildId moves on to 1.
        EXPECT_EQ(r.number, c.buildId + 1);
        EXPECT_EQ(scene.current->BuildId, c.buildId + (c.stepDone ? 1 : 0));
        // Compared only while the step stays open, since CostMoney counts towards the following
        // step once this one is finished.
        if (!c.stepDone) {
            EXPECT_EQ(scene.current->CostMoney, c.paid + c.pay);
        }
        // the part bounces and the coins fly whether or not anything was paid
        ASSERT_GE(scene.calls.size(), 2u);
        EXPECT_EQ(scene.calls[0], "bounce " + std::to_string(c.buildId + 1));
        EXPECT_EQ(scene.calls[1], "coins Part_" + std::to_string(c.buildId + 1));
        Fresh();
    }
}

TEST_F(BuildHomeControllerTest, FinishingAHomeCompletesItWakesTheNextAndSaysSoOnce) {
    Start();
    scene.current->BuildId = 2;
    scene.hasNext = true;
    SetStars(100);
    Result r;
    // Step 3 costs 19 and 19 / 20 is raised to 1, so it takes exactly 19 taps and leaves 100 - 19
    // = 81 stars. The bound makes the test fail, not hang, if a tap pays less.
    for (int i = 0; i < 19 && !r.step; ++i) r = Tap();
    EXPECT_TRUE(r.step);
    EXPECT_TRUE(r.home);
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(Record()._buildHomeDataProesses[0].isComplete, 1);
    EXPECT_EQ(Stars(), 81);
    // Searched for anywhere in the log, because every tap before it has added entries of its own.
    EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(), "wake next"), scene.calls.end());
    // further taps on a finished home pay nothing
    r = Tap();
    EXPECT_FALSE(r.step);
    EXPECT_EQ(Stars(), 81);
}

// A home is workable when it is the first in its list or the one before it is complete; whether
// that one's reward was taken plays no part. The current home is the first unfinished one, or the
// last when all are done.
TEST_F(BuildHomeControllerTest, WorkabilityFollowsTheListOrder) {
    struct Case {
        const char* what;
        // The arguments of Entry are the group, the finished steps, the complete flag and the flag
        // for a reward already taken.
        std::vector<BuildHomeDataProess> entries;
        int group;
        BuildType type;
        bool unlocked;
        int currentGroup;
        bool hasReward;
        bool firstDone;
        int completeCount;
    } const cases[] = {
        {"fresh: only home 1", {}, 2, BuildType::Normal, false, 1, false, false, 0},
        {"first is always workable", {}, 1, BuildType::Normal, true, 1, false, false, 0},
        {"home 1 done, 2 is next", {Entry(1, 3, 1, 0)}, 2, BuildType::Normal, true, 2, true, true, 1},
        {"home 1 done and rewarded, 3 waits for 2", {Entry(1, 3, 1, 1)}, 3, BuildType::Normal, false, 2, false, true, 1},
        {"a home not obtained counts as workable", {}, 10001, BuildType::TimeLimit, true, 1, false, false, 0},
        {"all done: the last is current", {Entry(1, 3, 1, 1), Entry(2, 2, 1, 1), Entry(3, 1, 1, 0)}, 3,
         BuildType::Normal, true, 3, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record() = ::BuildHomeData{};
        // Only the homes a case cares about are listed; Start adds the others from the table,
        // which is why home 2 can be current with just home 1 given.
        Record()._buildHomeDataProesses = c.entries;
        Start();
        EXPECT_EQ(Homes().IsUnlockByGroup(c.group, c.type), c.unlocked);
        ASSERT_NE(Homes().GetCurrentProssGroup(), nullptr);
        EXPECT_EQ(Homes().GetCurrentProssGroup()->Group, c.currentGroup);
        EXPECT_EQ(Homes().HasReward(), c.hasReward);
        EXPECT_EQ(Homes().IsFirstNormalBuildFinish(), c.firstDone);
        EXPECT_EQ(Homes().GetCompleteBuildCnt(), c.completeCount);
        Fresh();
    }
}

TEST_F(BuildHomeControllerTest, CanUpgradeAllAndMaxAndTheLastGroupsProgress) {
    // Home 1 is finished and rewarded, home 2 has one of its two steps, and home 3 is left for
    // Start to add.
    Record()._buildHomeDataProesses = {Entry(1, 3, 1, 1), Entry(2, 1)};
    Start();
    EXPECT_EQ(scene.current->Group, 2);
    EXPECT_TRUE(Homes().IsCanUpgrade());
    EXPECT_FALSE(Homes().IsUpgradeAll());
    EXPECT_TRUE(Homes().IsUpgradeMax(1));
    EXPECT_FALSE(Homes().IsUpgradeMax(2));
    // One finished step out of two, with nothing paid on the second, gives 1 / 2.
    EXPECT_FLOAT_EQ(Homes().GetLastGroupProgress(), 0.5f);
    // a locked home cannot be built
    scene.current = Homes().GetProgressByGroup(3, BuildType::Normal);
    EXPECT_FALSE(Homes().IsCanUpgrade());
    // everything built
    Homes().GetProgressByGroup(2, BuildType::Normal)->BuildId = 2;
    Homes().GetProgressByGroup(2, BuildType::Normal)->isComplete = 1;
    Homes().GetProgressByGroup(3, BuildType::Normal)->BuildId = 1;
    Homes().GetProgressByGroup(3, BuildType::Normal)->isComplete = 1;
    // A payment left on the last home must not be turned into a share: with nothing left to build
    // the answer is -1.
    Homes().GetProgressByGroup(3, BuildType::Normal)->BuildIdCostMoneyDic["1"] = "10";
    EXPECT_TRUE(Homes().IsUpgradeAll());
    EXPECT_FLOAT_EQ(Homes().GetLastGroupProgress(), -1.0f);
}

// Start-up keeps every home the player built, whatever the table holds.
TEST_F(BuildHomeControllerTest, StartUpNeverDeletesProgress) {
    // None of the saved homes has a row here. They are kept all the same, group 7 is appended
    // after them, and it becomes current as the only home the table knows.
    const char* renumbered = R"({"game_build": [
      {"id": 1, "group": 7, "buildId": 0}, {"id": 2, "group": 7, "buildId": 1, "enableCost": 10}]})";
    // Only home 1 keeps its rows and it is finished, so it is current as the last of the homes in
    // the table.
    const char* truncated = R"({"game_build": [
      {"id": 1, "group": 1, "buildId": 0}, {"id": 2, "group": 1, "buildId": 1, "enableCost": 100}]})";
    const char* empty = R"({"game_build": []})";
    struct Case {
        const char* what;
        const char* table;
        bool storedHome3;
        std::vector<int> groupsAfter;
        bool enabled;
        int current;  // 0 for none
    } const cases[] = {
        {"a group added", Orvane::testing::kHomeTable, false, {1, 2, 3}, true, 2},
        {"groups removed", truncated, true, {1, 2, 3}, true, 1},
        {"renumbered", renumbered, true, {1, 2, 3, 7}, true, 7},
        {"empty table: home building off", empty, true, {1, 2, 3}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record()._buildHomeDataProesses = {Entry(1, 3, 1, 1), Entry(2, 1)};
        // The first case leaves home 3 out so that Start has to add it; the others store it so
        // that Start has something it could wrongly drop.
        if (c.storedHome3) Record()._buildHomeDataProesses.push_back(Entry(3));
        // Written to the store before Start, so that the check on the stored text has a finished
        // home to look for.
        ASSERT_TRUE(Record().SaveData());
        Start(c.table);
        std::vector<int> groups;
        for (const auto& e : Record()._buildHomeDataProesses) groups.push_back(e.Group);
        EXPECT_EQ(groups, c.groupsAfter);
        EXPECT_EQ(Homes().IsEnabled(), c.enabled);
        BuildHomeDataProess* current = Homes().GetCurrentProssGroup();
        EXPECT_EQ(current ? current->Group : 0, c.current);
        // the stored copy still holds the finished home
        EXPECT_NE(eng::storage::Default().GetString("BuildHomeData0").find("\"Group\": 1"), std::string::npos);
        Fresh();
    }
}

TEST_F(BuildHomeControllerTest, LookUpsNeverMakeEntriesAndASavedKindWithoutHomesFallsBackToNormal) {
    // The time-limited list is empty, so a saved choice of that kind would leave no current home.
    // Start has to switch to the normal one.
    Record().CurBuildType = static_cast<int>(BuildType::TimeLimit);
    Start();
    EXPECT_EQ(Homes().GetProgressByGroup(99, BuildType::Normal), nullptr);
    EXPECT_EQ(Homes().GetProgressByGroup(10001, BuildType::TimeLimit), nullptr);
    // Still the three homes of the table: asking for group 99 or 10001 gave null and must not have
    // inserted an entry on the way.
    EXPECT_EQ(Record()._buildHomeDataProesses.size(), 3u);
    EXPECT_TRUE(Record()._buildTimeLimitHomeDataProesses.empty());
    EXPECT_EQ(Homes().CurBuildHomeType(), BuildType::Normal);
    ASSERT_NE(Homes().GetCurrentProssGroup(), nullptr);
    EXPECT_EQ(Homes().GetCurrentProssGroup()->Group, 1);
}

// A cost lowered by an update (or a cost of 0) leaves a step already covered: it is
// finished without taking a star, and on a last step the home completes.
TEST_F(BuildHomeControllerTest, AStepItsPaymentAlreadyCoversIsFinishedWithoutCharge) {
    // Step 1 costs 100, so 120 paid moves BuildId from 0 to 1. Step 3 costs 19, so 19 paid
    // finishes the step and the home. For step 2, 12 of 30 is short and nothing moves.
    struct Case {
        const char* what;
        int buildId;
        int paid;
        bool atStart;  // finished at start-up (the home is workable)
        int buildIdAfter;
        int complete;
    } const cases[] = {
        {"paid above a lowered cost", 0, 120, true, 1, 0},
        {"paid exactly the cost, last step", 2, 19, true, 3, 1},
        {"short of the cost: left open", 1, 12, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record() = ::BuildHomeData{};
        auto entry = Entry(1, c.buildId);
        entry.CostMoney = c.paid;
        entry.BuildIdCostMoneyDic[std::to_string(c.buildId + 1)] = std::to_string(c.paid);
        Record()._buildHomeDataProesses = {entry};
        SetStars(7);
        Start();
        // Taken after Start on purpose: adding homes can move the list's elements, and an earlier
        // reference would be left dangling.
        const auto& after = Record()._buildHomeDataProesses[0];
        EXPECT_EQ(after.BuildId, c.buildIdAfter);
        EXPECT_EQ(after.isComplete, c.complete);
        EXPECT_EQ(Stars(), 7);
        if (c.complete == 1) {
            EXPECT_TRUE(Homes().IsUpgradeMax(1));
            // The home completed during start-up has to count at once when the current home is
            // chosen.
            ASSERT_NE(Homes().GetCurrentProssGroup(), nullptr);
            EXPECT_EQ(Homes().GetCurrentProssGroup()->Group, 2);
        }
        Fresh();
    }
}

TEST_F(BuildHomeControllerTest, ACoveredStepMetAtATapIsFinishedAndTheTapPaysTheNext) {
    Start();
    SetStars(50);
    // the table lowered step 2 below what was paid while the game ran
    scene.current->BuildId = 1;
    scene.current->CostMoney = 40;
    // Step 2 costs 30 and 40 is paid, so the tap first closes it for free and then pays 1 of the
    // 19 for step 3. The surplus of 10 is not carried over: CostMoney ends at 1, not 11.
    const Result r = Tap();
    EXPECT_EQ(scene.current->BuildId, 2);
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(Stars(), 49);
    EXPECT_EQ(scene.current->CostMoney, 1);
}

TEST_F(BuildHomeControllerTest, StarsAndThePaidAmountReachTheStoreTogether) {
    Start();
    SetStars(50);
    // Stores 50 stars and no payment as a starting point. Two taps of 5 must then move both stored
    // records, to 40 stars and 10 paid; saving just one of them would break the pair.
    ASSERT_TRUE(PrefsDataService::SaveDatas());
    Tap();
    Tap();
    // what a restart after a kill would read
    PlayerSaveData player;
    ASSERT_TRUE(player.ReadJsonText(eng::storage::Default().GetString("PlayerSaveData0")));
    ::BuildHomeData homes;
    ASSERT_TRUE(homes.ReadJsonText(eng::storage::Default().GetString("BuildHomeData0")));
    ASSERT_FALSE(homes._buildHomeDataProesses.empty());
    // Stars are the item with key "1"; a missing key counts as none.
    const int starsStored = player.itemDic.count("1") ? player.itemDic.at("1") : 0;
    EXPECT_EQ(starsStored, 40);
    EXPECT_EQ(homes._buildHomeDataProesses[0].CostMoney, 10);
}

// A new player's homes live in memory until something is saved; what a restart before that
// reads is made the same way again, and the first tap stores every home with its payment.
TEST_F(BuildHomeControllerTest, AFreshStoreComesBackTheSameBeforeItsFirstSaveAndTheFirstTapStoresEveryHome) {
    Start();
    // Start made three homes in memory but must not have written them.
    EXPECT_EQ(eng::storage::Default().GetString("BuildHomeData0"), "");
    const std::vector<int> groups = {1, 2, 3};
    auto groupsOf = [](const ::BuildHomeData& data) {
        std::vector<int> out;
        for (const auto& e : data._buildHomeDataProesses) out.push_back(e.Group);
        return out;
    };
    EXPECT_EQ(groupsOf(Record()), groups);
    // a kill now and a restart: the same homes, the same first home to build
    Record() = ::BuildHomeData{};
    Homes().Init();
    EXPECT_EQ(groupsOf(Record()), groups);
    ASSERT_NE(Homes().GetCurrentProssGroup(), nullptr);
    EXPECT_EQ(Homes().GetCurrentProssGroup()->Group, 1);
    // Replacing the record destroyed the entries the old pointer led to, so the scene needs the
    // new one before a tap uses it.
    scene.current = Homes().GetCurrentProssGroup();
    SetStars(50);
    Tap();
    ::BuildHomeData stored;
    ASSERT_TRUE(stored.ReadJsonText(eng::storage::Default().GetString("BuildHomeData0")));
    // All three homes are stored although the tap paid only for the first.
    EXPECT_EQ(groupsOf(stored), groups);
    EXPECT_EQ(stored._buildHomeDataProesses[0].CostMoney, 5);
}

TEST_F(BuildHomeControllerTest, ARewardIsGrantedOnceAndOnlyForAFinishedHome) {
    struct Case {
        const char* what;
        BuildHomeDataProess entry;
        int cards;
        int rewarded;
    } const cases[] = {
        {"finished home", Entry(1, 3, 1, 0), 2, 1},
        {"unbuilt home", Entry(1, 1, 0, 0), 0, 0},
        {"already rewarded", Entry(1, 3, 1, 1), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record() = ::BuildHomeData{};
        Record()._buildHomeDataProesses = {c.entry};
        Start();
        int closed = 0;
        // The callback is expected exactly once in each case, also when nothing is granted, so a
        // caller waiting for it is not left hanging.
        Homes().GetReward(1, BuildType::Normal, [&closed] { ++closed; });
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Orvane::ItemController::instance().GetItemCount(3), c.cards);
        EXPECT_EQ(Record()._buildHomeDataProesses[0].isGetReward, c.rewarded);
        Fresh();
    }
}

TEST_F(BuildHomeControllerTest, AHomeWithoutRewardsCallsBackAtOnceAndStaysUnrewarded) {
    // Home 1's reward is already taken, so HasReward can only be true at the end because of home
    // 2.
    Record()._buildHomeDataProesses = {Entry(1, 3, 1, 1), Entry(2, 2, 1, 0)};
    Start();
    int closed = 0;
    Homes().GetReward(2, BuildType::Normal, [&closed] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Record()._buildHomeDataProesses[1].isGetReward, 0);
    EXPECT_TRUE(Homes().HasReward());
}

}  // namespace
