/*
 * Drives RewardHelper together with the reward page: a test submits rewards, lets the page settle,
 * reads its cells, closes it and steps frames before looking at what follows. The tests cover the
 * order of the queue, the callbacks, the merging and limit of cells, the reuse of icons, skipping
 * by presses, the description and the chest. The last one runs on a fixture without a page
 * manager, where the callbacks must run with no page at all.
 */
#include "shop/rewards/reward_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/save/save_commit.h"
#include "engine/input/inject.h"
#include "engine/loop/time.h"
#include "shop/rewards/reward_test_world.h"

namespace Orvane {
namespace {

using namespace reward_testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RewardQueueTest = RewardWorld;

// A single entry of item 1, which the cells show as "1 x100" for a count of 100.
std::vector<RewardInfo> Stars(int n) { return {{1, n, 0}}; }

// Three purchases granted in one frame: their pages come one after another, and the end of
// the burst is announced once, with the last shop id.
TEST_F(RewardQueueTest, PurchasePagesOfOneFrameShowInOrderAndEndOnce) {
    RewardHelper::AddOnRewardQueue(Stars(100), 5001, 1, "Purchase", "");
    RewardHelper::AddOnRewardQueue({{3, 2, 0}}, 5002, 1, "Purchase", "");
    RewardHelper::AddOnRewardQueue({{4, 7, 0}}, 3001, 1, "Purchase", "");
    // The first page went on screen at once, so only two of the three wait. The shop id is already
    // that of the third.
    EXPECT_EQ(RewardHelper::Waiting(), 2);
    EXPECT_EQ(RewardHelper::RewardQueueShopCfgId(), 3001);
    for (const char* cell : {"1 x100", "3 x2", "4 x7"}) {
        ASSERT_TRUE(Settle()) << cell;
        EXPECT_THAT(Cells(), ElementsAre(cell));
        // Still empty while the third page is open: the end comes with its closing, not with its
        // showing.
        EXPECT_THAT(ends, IsEmpty()) << cell;
        Page()->Close();
        // Gives the page change and the delivery of the event time to go through.
        StepFrames(2);
    }
    EXPECT_THAT(ends, ElementsAre(3001));
    EXPECT_FALSE(RewardHelper::IsShowing());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(RewardHelper::RewardQueueShopCfgId(), 0);
}

// A direct showing while a purchase page is open waits its turn: the purchase page's close
// still moves the queue on, and the direct page's own callbacks run when it shows and closes.
TEST_F(RewardQueueTest, ADirectShowingDuringAQueuedPageKeepsBothCallbacks) {
    std::vector<std::string> calls;
    RewardHelper::AddOnRewardQueue(Stars(50), 8001, 1, "Purchase", "");
    ASSERT_TRUE(Settle());
    // Queued, since the purchase page is on screen; its open callback must not run before its own
    // page shows.
    RewardHelper::OnRewardShowView({{6, 1, 0}}, [&calls] { calls.push_back("open"); },
                                   [&calls] { calls.push_back("close"); }, 1, "");
    StepFrames(5);
    EXPECT_THAT(Cells(), ElementsAre("1 x50"));
    EXPECT_THAT(calls, IsEmpty());
    // The count of purchases falls from 1 to 0 here, so the burst ends although the direct page is
    // still waiting.
    Page()->Close();
    ASSERT_TRUE(Settle());
    EXPECT_THAT(Cells(), ElementsAre("6 x1"));
    EXPECT_THAT(calls, ElementsAre("open"));
    // the burst of purchases ended with its page
    StepFrames(1);
    EXPECT_THAT(ends, ElementsAre(8001));
    Page()->Close();
    // Checked with no frame in between, so the close callback must run within Close itself.
    EXPECT_THAT(calls, ElementsAre("open", "close"));
    EXPECT_FALSE(RewardHelper::IsShowing());
    StepFrames(2);
    // Closing a direct page does not touch the purchase count, so no second end is announced.
    EXPECT_THAT(ends, ElementsAre(8001));
}

TEST_F(RewardQueueTest, ACellPerItemInTheOrderOfFirstAppearanceAndAtMostSix) {
    struct Case {
        const char* name;
        std::vector<RewardInfo> infos;
        std::vector<std::string> cells;
    };
    // In the last case item 9 is the seventh distinct item and gets no cell, yet the entry after
    // it still merges into the first cell: 1 + 4 = 5. The limit is on cells, not on entries read.
    const std::vector<Case> cases = {
        {"two entries of one item", {{1, 5, 0}, {1, 10, 0}}, {"1 x15"}},
        {"merged where it first stood", {{1, 5, 0}, {3, 2, 0}, {1, 10, 0}}, {"1 x15", "3 x2"}},
        {"endless minutes and the double-collect label", {{9, 30, 0}, {1100, 15, 0}}, {"9 30m", "1100 double 15m"}},
        {"eight items, six shown",
         {{1, 1, 0}, {3, 1, 0}, {4, 1, 0}, {6, 1, 0}, {7, 1, 0}, {8, 1, 0}, {9, 1, 0}, {10, 1, 0}},
         {"1 x1", "3 x1", "4 x1", "6 x1", "7 x1", "8 x1"}},
        {"nothing: the chest alone", {}, {}},
        {"a seventh that merges into a shown one", {{1, 1, 0}, {3, 1, 0}, {4, 1, 0}, {6, 1, 0}, {7, 1, 0},
                                                    {8, 1, 0}, {9, 1, 0}, {1, 4, 0}},
         {"1 x5", "3 x1", "4 x1", "6 x1", "7 x1", "8 x1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RewardHelper::OnRewardShowView(c.infos, nullptr, nullptr, 1, "");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Cells(), c.cells);
        StepFrames(30);  // the last cell's flight
        // A scale of 1 shows that each cell has finished its flight.
        for (RewardItem* cell : Page()->ShowList()) EXPECT_FLOAT_EQ(cell->Content()->LocalScale().x, 1.0f);
        // Closed before the next case, whose page would otherwise wait in the queue behind this
        // one.
        Page()->Close();
        StepFrames(1);
    }
}

// The double-collect icon comes from the running collection event; with none it stays away
// rather than the star the cell showed last time.
TEST_F(RewardQueueTest, AReusedCellNeverShowsTheIconItHeldBefore) {
    // Looked up afresh on each call, as the second showing may have rebuilt the list of cells.
    auto icon = [] { return Page()->ShowList()[0]->GetGameObject()->FindChild("Content/Icon"); };
    RewardHelper::OnRewardShowView(Stars(5), nullptr, nullptr, 1, "");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(icon()->ActiveSelf());
    EXPECT_EQ(icon()->GetComponent<eng::ui::Image>()->SpriteName(), "icon_item_star_big");
    Page()->Close();
    // No collection event runs in this test, so no sprite arrives for the double item, and the
    // icon must stay hidden as LoadIcon left it.
    RewardHelper::OnRewardShowView({{1100, 30, 0}}, nullptr, nullptr, 1, "");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(icon()->ActiveSelf());
}

TEST_F(RewardQueueTest, EveryItemIsGrantedThoughOnlySixShow) {
    const std::vector<RewardInfo> eight = {{1, 1, 0}, {3, 2, 0}, {4, 3, 0}, {6, 4, 0},
                                           {7, 5, 0}, {8, 6, 0}, {9, 7, 0}, {10, 8, 0}};
    bool grantedFirst = false;
    // The check runs as the page opens: item 10 must already be held in full and the save commit
    // closed, which proves that granting comes before showing.
    RewardHelper::OnReward(eight, [&] { grantedFirst = Held(10) == 8 && !SaveCommit::IsOpen(); }, nullptr, 1,
                           "Test");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(grantedFirst);
    // The limit of six belongs to the page; the loop below finds the seventh and eighth items
    // granted as well.
    EXPECT_EQ(Page()->ShowList().size(), 6u);
    for (const auto& info : eight) {
        if (info.id == 9) continue;  // endless: minutes of validity, not a count
        EXPECT_EQ(Held(info.id), info.count) << info.id;
    }
    EXPECT_TRUE(ItemController::instance().IsItemEndless(9));
}

// Presses count only from half a second of real time after the showing; the second counted
// one skips to the end, on the real clock even while the game's time stands still.
TEST_F(RewardQueueTest, TheSecondPressAfterHalfASecondSkipsToTheEnd) {
    RewardHelper::OnRewardShowView({{1, 5, 0}, {3, 1, 0}}, nullptr, nullptr, 1, "");
    // Waits only until the page is up. Settling would let the opening run to its end and leave
    // nothing to skip.
    ASSERT_TRUE(StepUntil([] { return Shown(); }, 120));
    // With game time stopped, the animation cannot reach its end by itself, so only the presses
    // can explain the end state.
    eng::Time::SetTimeScale(0.0f);
    // Down and up each get a frame of their own, so one press takes two frames.
    auto press = [this] {
        eng::input::InjectPointerDown({540, 900});
        StepFrames(1);
        eng::input::InjectPointerUp({540, 900});
        StepFrames(1);
    };
    const double shownAt = eng::Time::RealTimeSinceStart();
    press();  // within 0.5 s: not counted
    press();
    // Makes sure both presses really fell inside the half second; on a slow run the check below
    // would prove nothing.
    ASSERT_LT(eng::Time::RealTimeSinceStart() - shownAt, 0.5);
    EXPECT_FALSE(Page()->IsCloseButtonShown());
    // The extra 0.05 s keeps the next press clear of the limit.
    StepUntil([&] { return eng::Time::RealTimeSinceStart() - shownAt >= 0.55; }, 100);
    press();  // the first counted press
    EXPECT_FALSE(Page()->IsCloseButtonShown());
    // Still at scale 0: one counted press changes nothing that can be seen.
    for (RewardItem* cell : Page()->ShowList()) EXPECT_FLOAT_EQ(cell->Content()->LocalScale().x, 0.0f);
    press();  // the second: the end state at once
    EXPECT_TRUE(Page()->IsCloseButtonShown());
    for (RewardItem* cell : Page()->ShowList()) {
        EXPECT_FLOAT_EQ(cell->Content()->LocalScale().x, 1.0f);
        EXPECT_EQ(cell->Content()->LocalPosition(), glm::vec3(0.0f));
    }
    // A further press must neither close the page nor undo the end state.
    press();  // and nothing more
    EXPECT_TRUE(Page()->IsCloseButtonShown());
    // The time scale is shared by the whole process, so it is put back and does not carry over.
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(RewardQueueTest, TheDescriptionShowsOnlyWhenThereIsOne) {
    for (const std::string desc : {"", "Thank you!"}) {
        RewardHelper::OnRewardShowView(Stars(1), nullptr, nullptr, 1, desc);
        ASSERT_TRUE(Settle());
        auto* label = Page()->GetGameObject()->FindChild("Panel/Desc");
        EXPECT_EQ(label->ActiveSelf(), !desc.empty()) << desc;
        // Without a description the label is hidden and its text does not matter.
        if (!desc.empty()) {
            EXPECT_EQ(label->GetComponent<eng::ui::Text>()->GetText(), desc);
        }
        Page()->Close();
        StepFrames(1);
    }
}

// Each case gives the chest asked for, the row expected and whether the effects show. Chest 77 has
// no row and falls back to row 1, so it also gets the picture "Reward/box_open_1".
TEST_F(RewardQueueTest, TheChestComesFromItsRowElseRowOneAndShowsItsEffect) {
    struct Case {
        int boxId;
        int row;
        bool effect;
    };
    for (const Case c : {Case{3, 3, true}, Case{1, 1, false}, Case{77, 1, false}}) {
        SCOPED_TRACE(c.boxId);
        RewardHelper::OnRewardShowView(Stars(1), nullptr, nullptr, c.boxId, "");
        ASSERT_TRUE(Settle());
        // Must stop the test here, since the next line reads the row through this pointer.
        ASSERT_NE(Page()->BoxCfg(), nullptr);
        EXPECT_EQ(Page()->BoxCfg()->id, c.row);
        eng::GameObject* root = Page()->GetGameObject();
        EXPECT_EQ(root->FindChild("Effect/Pass")->ActiveSelf(), c.effect);
        EXPECT_EQ(root->FindChild("Panel/Box/Content/Fx/effect_ui_chest")->ActiveSelf(), c.effect);
        auto* open = root->FindChild("Panel/Box/Content/Box/BoxOpen")->GetComponent<eng::ui::Image>();
        EXPECT_EQ(open->SpriteName(), "Reward/box_open_" + std::to_string(c.row));
        Page()->Close();
        StepFrames(1);
    }
    // an unknown chest is looked up quietly; only a missing row 1 would be logged
    EXPECT_FALSE(Log().Contains("不存在当前 id:77"));
}

using RewardNoPagesTest = eng::testing::AppFixture;

TEST_F(RewardNoPagesTest, WithoutAPageManagerTheCallbacksStillRunAndNothingWaits) {
    std::vector<int> ends;
    // Listens for the end of the burst and records the shop id it carries.
    PubSubManager::instance().Register(GameGlobalEventConfig::EventId_Reward_DequeueRewardQueueEnd, 4242,
                                       PayloadHandler([&ends](const std::any& p) { ends.push_back(std::any_cast<int>(p)); },
                                                      &ends, 1));
    std::vector<std::string> calls;
    // Without a manager this page opens and closes inside the call, which ends the burst and
    // leaves nothing on screen. The direct showing that follows therefore does not have to wait.
    RewardHelper::AddOnRewardQueue(Stars(1), 5001, 1, "Purchase", "");
    RewardHelper::OnRewardShowView(Stars(1), [&] { calls.push_back("open"); }, [&] { calls.push_back("close"); }, 1,
                                   "");
    EXPECT_THAT(calls, ElementsAre("open", "close"));
    EXPECT_FALSE(RewardHelper::IsShowing());
    EXPECT_TRUE(Log().Contains("no page manager for the reward page"));
    // Gives the published event a frame to arrive before it is checked.
    StepFrames(1);
    EXPECT_THAT(ends, ElementsAre(5001));
}

}  // namespace
}  // namespace Orvane
