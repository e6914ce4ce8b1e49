/*
 * Runs the personal collection event at fixed local times and checks both what its getters answer
 * and what it writes to the save record. A test of the event sets the clock, calls Init, and then
 * moves the clock and calls UpdateTime when it wants another phase. Pick-ups enter through
 * AddCollection, fill boxes by target, and leave through CollectReward or CollectRewardAll, with
 * the item counts as proof of payment. The record is shared state that some tests write directly
 * to reach a case quickly. The reward text parser is tested by itself, without a clock or record.
 */
#include "events/progress/collection/collection_personal_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/progress/collection/collection_rewards.h"
#include "events/progress/collection/collection_test_world.h"

namespace Orvane {
namespace {

using namespace collection_testing;

class CollectionPersonalTest : public CollectionWorld {
protected:
    void SetUp() override {
        CollectionWorld::SetUp();
        // POSIX zone strings count westward, so CST-8 means UTC+8. That matches the +08:00 in the
        // time texts, so their midnights are local midnights too.
        InZone("CST-8");
    }
    // A fresh record opened on Sunday 2024-03-10 (theme 2 running).
    void OpenSunday() {
        // Sunday lies inside the Saturday to Tuesday window, so the first reset finds a running
        // window and moves the theme from 1 to 2.
        At("2024-03-10 10:00:00 +08:00");
        Personal().Init();
    }
};

TEST_F(CollectionPersonalTest, AFirstStartMidweekWaitsForSaturdayThenOpensTheNextTheme) {
    At("2024-03-06 10:00:00 +08:00");  // Wednesday
    Personal().Init();
    EXPECT_EQ(PersonalRecord().id, 1) << "a reset between windows keeps the theme";
    EXPECT_EQ(PersonalRecord().state, 0);
    EXPECT_FALSE(Personal().IsOpen());
    EXPECT_EQ(Local(PersonalRecord().nextStartTimeStamp), "2024-03-09 00:00");

    // At exactly the stored next start the event is still closed; one second later the same tick
    // resets the record and opens it. The comparison with the next start is therefore strict.
    At("2024-03-09 00:00:00 +08:00");
    Personal().UpdateTime();
    EXPECT_FALSE(Personal().IsOpen()) << "the reset waits until the next start has passed";
    At("2024-03-09 00:00:01 +08:00");
    Personal().UpdateTime();
    EXPECT_EQ(PersonalRecord().id, 2);
    EXPECT_TRUE(Personal().IsOpen());
    EXPECT_TRUE(PersonalRecord().isAutoPop);
}

TEST_F(CollectionPersonalTest, PhasesFollowTheWindowAndTheThemeWrapsToTheFirstRow) {
    OpenSunday();
    EXPECT_EQ(PersonalRecord().id, 2);
    struct Step {
        const char* at;
        int state;
        bool open, showUI, finish;
    };
    // The steps sit on both sides of each boundary: state 1 lasts through Monday 23:59:59, state 2
    // begins at Tuesday 00:00:00 and lasts through 11:59:59, and state 0 begins at noon.
    const Step steps[] = {
        {"2024-03-11 23:59:59 +08:00", 1, true, true, false},
        {"2024-03-12 00:00:00 +08:00", 2, false, true, true},
        {"2024-03-12 11:59:59 +08:00", 2, false, true, true},
        {"2024-03-12 12:00:00 +08:00", 0, false, false, false},
        {"2024-03-15 23:00:00 +08:00", 0, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        At(s.at);
        Personal().UpdateTime();
        EXPECT_EQ(PersonalRecord().state, s.state);
        EXPECT_EQ(Personal().IsOpen(), s.open);
        EXPECT_EQ(Personal().IsShowUI(), s.showUI);
        EXPECT_EQ(Personal().IsShowFinishResult(), s.finish);
    }
    At("2024-03-16 00:00:01 +08:00");
    Personal().UpdateTime();
    EXPECT_EQ(PersonalRecord().id, 1) << "past the last row the themes start again";
    // The reported end is one second past the midnight at which state 2 begins. The qualified At
    // returns a timestamp, while the plain calls above move the clock.
    EXPECT_EQ(Personal().EndTimeStamp(), collection_testing::At("2024-03-19 00:00:01 +08:00"));
}

TEST_F(CollectionPersonalTest, AClockThatRanAheadAndCameBackDoesNotKeepAFutureWindowOpen) {
    OpenSunday();
    // This tick stores a window starting on 20 April. Seen from 10 March that start is 41 days
    // ahead, so the next tick has to discard it and compute the week's own window again.
    At("2024-04-20 10:00:00 +08:00");  // set a month ahead: that week's window runs
    Personal().UpdateTime();
    At("2024-03-10 11:00:00 +08:00");  // and back
    Personal().UpdateTime();
    EXPECT_EQ(Local(PersonalRecord().startTimeStamp), "2024-03-09 00:00");
    EXPECT_EQ(Local(PersonalRecord().endTimeStamp), "2024-03-12 00:00");
    EXPECT_TRUE(Personal().IsOpen());
}

TEST_F(CollectionPersonalTest, BoxesFillByTargetsAndClaimOnceEach) {
    OpenSunday();
    // The targets are 10, 30 and 60. A count of 35 passes the first two and leaves 60 - 35 = 25 to
    // the third.
    Personal().AddCollection(35);
    EXPECT_TRUE(Personal().IsFill(0));
    EXPECT_TRUE(Personal().IsFill(1));
    EXPECT_FALSE(Personal().IsFill(2));
    EXPECT_EQ(Personal().GetNextRemainCollectionNum(), 25);
    // Asking uses up the answer: the first call after the boxes fill says true, the second says
    // false.
    EXPECT_TRUE(Personal().IsAutoPopWin());
    EXPECT_FALSE(Personal().IsAutoPopWin());

    const int stars = Count(1);
    Personal().CollectReward(1, nullptr);
    EXPECT_EQ(Count(1), stars + 200) << "box 1 alone";
    EXPECT_TRUE(Personal().HasReward(0));
    EXPECT_FALSE(Personal().HasReward(1));
    Personal().CollectReward(1, nullptr);
    EXPECT_EQ(Count(1), stars + 200) << "a claimed box pays once";

    Personal().CollectRewardAll(nullptr);
    EXPECT_EQ(Count(1), stars + 300) << "claim-all takes box 0 only";
    EXPECT_EQ(Count(6), 1);
    // The list keeps box indexes in the order they were claimed, not sorted, so box 1 comes first.
    EXPECT_EQ(PersonalRecord().collectRewardBoxList, (std::vector<int>{1, 0}));
    EXPECT_FALSE(Personal().HasReward());
    EXPECT_FALSE(Personal().IsComplete());
    // 35 + 25 lands exactly on the last target of 60, which is enough to fill the box.
    Personal().AddCollection(25);
    Personal().CollectReward(2, nullptr);
    EXPECT_TRUE(Personal().IsComplete());
    EXPECT_FALSE(Personal().IsShowGift()) << "a full event offers no gift";
}

TEST_F(CollectionPersonalTest, TheDoubleItemDoublesAndTheCountNeverDrops) {
    OpenSunday();
    EXPECT_EQ(Personal().GetCollectionMuti(), 1);
    ItemController::instance().AddItemEndless(CollectionPersonalController::kDoubleItemId, 60);
    EXPECT_EQ(Personal().GetCollectionMuti(), 2);
    // The count becomes 4, not 8, although the multiplier is 2 here: AddCollection takes the
    // number as given, so doubling has to happen before the call.
    Personal().AddCollection(4);
    Personal().AddCollection(-3);
    Personal().AddCollection(0);
    EXPECT_EQ(Personal().CurrentCollectionNum(), 4);
    Personal().AddCollection(2147483647);
    EXPECT_EQ(Personal().CurrentCollectionNum(), 2147483647) << "saturates instead of wrapping negative";
}

TEST_F(CollectionPersonalTest, TheBarFillsAThirdPerTarget) {
    OpenSunday();
    // Each target is worth a third, filled linearly from the previous target. For 45 that is two
    // thirds plus (45 - 30) / (60 - 30) of a third, 0.8333. From 60 upwards the value stays at
    // 0.99999.
    const struct {
        int have;
        float fill;
    } cases[] = {{0, 0.0f}, {5, 1.0f / 6.0f}, {10, 0.33333f}, {20, 0.5f}, {45, 0.83333f}, {60, 0.99999f}, {99, 0.99999f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.have);
        PersonalRecord().collectNum = c.have;
        EXPECT_NEAR(Personal().GetProgressFill(), c.fill, 1e-4f);
    }
}

TEST_F(CollectionPersonalTest, ACollectibleOrTwoPerLevelOnlyWhileOpen) {
    At("2024-03-06 10:00:00 +08:00");
    Personal().Init();
    EXPECT_TRUE(Personal().GetCollectionInfo().empty());
    At("2024-03-09 10:00:00 +08:00");
    Personal().UpdateTime();
    int two = 0;
    for (int i = 0; i < 400; ++i) {
        const std::vector<CollectionInfo> infos = Personal().GetCollectionInfo();
        ASSERT_TRUE(infos.size() == 1 || infos.size() == 2);
        for (const CollectionInfo& info : infos) {
            EXPECT_EQ(info.id, 1);
            EXPECT_EQ(info.templatePath, "Collect_cake");
        }
        if (infos.size() == 2) ++two;
    }
    // With SPAWN_RATIO as a 30 per cent chance of a second collectible, 400 levels give about 120
    // pairs with a standard deviation near 9. The bounds are more than six deviations away, so
    // random failures are practically excluded.
    EXPECT_GT(two, 60);
    EXPECT_LT(two, 190);
    // The window is still running at this point, so the empty list can come only from the level
    // lock.
    Player().level = 5;
    EXPECT_TRUE(Personal().GetCollectionInfo().empty()) << "locked below its level";
}

TEST_F(CollectionPersonalTest, RewardTextsSplitIntoBoxes) {
    const struct {
        const char* text;
        int box;
        std::vector<RewardInfo> want;
    } cases[] = {
        {"#a|1,100|2,5#b|1,200#c|7,1", 0, {{1, 100, 0}, {2, 5, 0}}},
        {"#a|1,100|2,5#b|1,200#c|7,1", 1, {{1, 200, 0}}},
        {"#a|1,100|2,5#b|1,200#c|7,1", 2, {{7, 1, 0}}},
        {"#a|1,100|2,5#b|1,200#c|7,1", 3, {}},
        {"#a|1|x,3|4,y|5,6", 0, {{5, 6, 0}}},
        {"", 0, {}},
        {"#a|1,100", -1, {}},
    };
    // A # starts a box, its first field is a label, and the rest are type,count pairs. Pairs that
    // are incomplete or not numeric are skipped one by one, so "1", "x,3" and "4,y" drop out and
    // 5,6 survives. A box index out of range gives an empty list.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " box " + std::to_string(c.box));
        EXPECT_EQ(ParseCollectionBoxRewards(c.text, c.box), c.want);
    }
}

// A theme row with short lists, or no row at all, leaves the event closed or its missing
// boxes unreachable instead of reading past the lists.
TEST_F(CollectionPersonalTest, MissingRowsAndShortListsDoNothing) {
    // Both themes get a single target and no box ids, because opening on Sunday moves the record
    // to theme 2.
    GameConfig::ConfigData::game_collectionpersonal = GameConfig::BuildReader<GameConfig::Game_CollectionPersonalCfgReader>(
        R"({"game_collectionpersonal":[{"id":1,"IconPath":"x","Targets":[10],"Rewards":"#a|1,5","BoxIds":[]},
                                        {"id":2,"IconPath":"y","Targets":[10],"Rewards":"#a|1,5","BoxIds":[]}]})");
    OpenSunday();
    Personal().AddCollection(50);
    EXPECT_TRUE(Personal().IsFill(0));
    EXPECT_FALSE(Personal().IsFill(1));
    EXPECT_FALSE(Personal().IsFill(2));
    Personal().CollectRewardAll(nullptr);
    // Claim-all records just the box that could fill; the two without targets are not marked as
    // claimed.
    EXPECT_EQ(PersonalRecord().collectRewardBoxList, std::vector<int>{0});
    EXPECT_EQ(Count(1), 5);

    // No row has id 9, so the calls below must return without effect, and the count stays at 50
    // despite the 3 added.
    PersonalRecord().id = 9;
    EXPECT_EQ(Personal().CurCfg(), nullptr);
    EXPECT_FALSE(Personal().IsOpen());
    EXPECT_EQ(Personal().GetCollectionImgPath(true), "");
    Personal().AddCollection(3);
    Personal().CollectReward(1, nullptr);
    Personal().CollectRewardAll(nullptr);
    Personal().OpenPageUI();
    EXPECT_EQ(Personal().CurrentCollectionNum(), 50);
}

}  // namespace
}  // namespace Orvane
