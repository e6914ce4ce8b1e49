/*
 * Opens the weekly page over the live controller and checks what the player would see. Tests set
 * progress through reports or directly in the record, open the page, step frames and then read
 * texts, active flags and states from the object tree. Two bus handlers count the blocking and
 * freeing of input, which tells when claims run and when they have ended. SetUp already starts the
 * controller, so a test that needs another task table has to force a new week.
 */
#include "events/progress/weekly/weekly_task_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/store.h"
#include "events/progress/race/shipped_pages_world.h"
#include "events/progress/weekly/weekly_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace Orvane {
namespace {

using namespace weekly_testing;
using Ev = GameGlobalEventConfig;

constexpr int kPage = 5000;

// The weekly page from its shipped template and texts, over the live controller, opened
// through the page manager.
class WeeklyPageTest : public WeeklyWorld {
protected:
    void SetUp() override {
        WeeklyWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
        std::string error;
        ASSERT_TRUE(testing::BuildShippedPages(world, &error)) << error;
        RegisterWeeklyTaskComponents();
        auto& bus = PubSubManager::instance();
        // Counts rather than a flag: equal counts mean that input is free, and the number of
        // blocks is the number of claims started.
        bus.Register(Ev::EventId_ScreenBlock, 4301, PlainHandler([this] { ++blocks; }, this, 1));
        bus.Register(Ev::EventId_ScreenUnblock, 4301, PlainHandler([this] { ++unblocks; }, this, 2));
        Weekly().Init();
    }
    void TearDown() override {
        // The language table is static, so it is dropped here to keep it from reaching later
        // tests.
        GameConfig::ConfigData::game_language.reset();
        WeeklyWorld::TearDown();
    }

    static UIWeeklyTaskPage* Page() { return dynamic_cast<UIWeeklyTaskPage*>(UIManager::instance().GetUI(kPage)); }
    static bool Shown() { return UIManager::instance().IsShowView(kPage); }
    UIWeeklyTaskPage* Open() {
        UIManager::instance().ShowView(kPage);
        // Waits up to 60 frames for the page to exist and be shown. A timeout records a failure
        // but Page() is still returned, perhaps null, so callers assert on it.
        EXPECT_TRUE(StepUntil([] { return Page() != nullptr && Shown(); }, 60));
        StepFrames(2);
        return Page();
    }
    // Until every claim has played and input is free again.
    bool Settle() {
        // Gives a waiting claim time to start; without these frames the condition could hold
        // before anything had happened.
        StepFrames(2);
        return StepUntil([this] { return !Page()->IsTaskCollectPlay() && blocks == unblocks; }, 60 * 10);
    }
    static std::string TextAt(eng::GameObject* root, const std::string& path) {
        eng::GameObject* o = root->FindChild(path.c_str());
        auto* t = o ? o->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
        // A missing object or text gives a marker, so a failed comparison tells it apart from an
        // empty text.
        return t ? t->GetText() : "<none>";
    }
    static bool Active(eng::GameObject* root, const std::string& path) {
        eng::GameObject* o = root->FindChild(path.c_str());
        // Looks at the object's own flag; a missing path counts as inactive.
        return o != nullptr && o->ActiveSelf();
    }
    // The cell that shows the task, if it is in view.
    static WeeklyTaskItem* CellOf(int taskId) {
        WeeklyTaskScroller* list = Page()->List();
        for (int row = 0; row < list->DataCount(); ++row) {
            eng::GameObject* cell = list->CellFor(row);
            auto* item = cell ? cell->GetComponent<WeeklyTaskItem>() : nullptr;
            if (item != nullptr && item->TaskId() == taskId) return item;
        }
        return nullptr;
    }
    static WeeklyTaskBoxItem* Box(int id) {
        for (WeeklyTaskBoxItem* b : Page()->Boxes()) {
            if (b->id == id) return b;
        }
        return nullptr;
    }
    void TapBox(int id) {
        // Calls the click handler directly, without going through input; the five frames give the
        // bubble or the chest time to react.
        Box(id)->OnBtnClick();
        StepFrames(5);
    }
    static int Stars() { return Count(1); }
    void CloseRewardPage() {
        const int reward = UIConfig::GetId("UIRewardPage");
        // A page that does not show within 60 frames ends this helper, not the calling test.
        ASSERT_TRUE(StepUntil([reward] { return UIManager::instance().IsShowView(reward); }, 60));
        UIManager::instance().GetUI(reward)->Close();
        StepFrames(5);
    }

    testing::PageWorld world;
    int blocks = 0;
    int unblocks = 0;
};

TEST_F(WeeklyPageTest, TheWeeksTasksShowTheirProgressTheirPointsAndTheirLocks) {
    Player().level = 25;  // below task 4's level 30
    Weekly().AddTask(WeeklyTaskType::Turntable, 3, 0);
    UIWeeklyTaskPage* page = Open();
    ASSERT_NE(page, nullptr);
    StepFrames(40);  // the fills (0.5 s)
    eng::GameObject* root = page->GetGameObject();
    EXPECT_TRUE(Active(root, "Panel/Scroll View"));
    EXPECT_FALSE(Active(root, "Panel/NoTips"));
    ASSERT_EQ(page->List()->DataCount(), 4);
    struct Want {
        int id;
        const char* progress;
        int state;
        const char* points;
    };
    // The 3 turns reach tasks 1 and 2 alike, against targets of 5 and 20. State 1 is unlocked and
    // unclaimed; state 0 is locked, as task 4 is at level 25, and shows the lock in place of the
    // points.
    const Want wants[] = {{1, "3/5", 1, "40"}, {2, "3/20", 1, "40"}, {3, "0/7", 1, "40"}, {4, "0/50", 0, "10"}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.id);
        WeeklyTaskItem* cell = CellOf(w.id);
        ASSERT_NE(cell, nullptr);
        eng::GameObject* c = cell->GetGameObject();
        EXPECT_EQ(TextAt(c, "Progress/Num"), w.progress);
        EXPECT_EQ(cell->State(), w.state);
        EXPECT_EQ(TextAt(c, "Reward/Num"), w.points);
        EXPECT_EQ(Active(c, "Reward"), w.state == 1);
        EXPECT_EQ(Active(c, "Lock"), w.state == 0);
        EXPECT_FALSE(Active(c, "Claimed"));
    }
    EXPECT_EQ(TextAt(CellOf(4)->GetGameObject(), "Lock/Text"), "Unlocks at level 30");
    EXPECT_EQ(TextAt(CellOf(1)->GetGameObject(), "Desc"), Weekly().GetWeeklyTaskDesc(*Weekly().GetWeeklyTaskConfig(1)));
    EXPECT_EQ(blocks, 0) << "nothing finished, nothing claims";
    EXPECT_EQ(Weekly().GetBoxProgress(), 0);
}

// Each finished task in view claims itself once, one after another, with input blocked
// until the last flight ends; the bar follows each claim.
TEST_F(WeeklyPageTest, FinishedTasksClaimOneAfterAnotherAndOnlyOnce) {
    // Twenty turns fill task 1 at 5 and task 2 at 20, so with the login task three claims worth
    // 120 points are ready before the page opens.
    Weekly().AddTask(WeeklyTaskType::Turntable, 20, 0);  // tasks 1 and 2
    Weekly().SetTask(WeeklyTaskType::Login, 7, 0);       // task 3
    UIWeeklyTaskPage* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(StepUntil([this] { return blocks > 0; }, 60)) << "the fill ends, the claim starts";
    std::vector<int> bars;
    ASSERT_TRUE(StepUntil([&] {
        // LastBoxProgress jumps to the new value as a bar animation starts, so sampling it gives
        // one entry per claim and no steps in between.
        if (bars.empty() || bars.back() != page->LastBoxProgress()) bars.push_back(page->LastBoxProgress());
        return !page->IsTaskCollectPlay() && blocks == unblocks && blocks > 0 && Weekly().GetBoxProgress() == 100;
    }, 60 * 10));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(blocks, 3) << "one claim at a time";
    EXPECT_EQ(bars, (std::vector<int>{0, 40, 80, 100})) << "the bar is capped at 100";
    for (int id : {1, 2, 3}) EXPECT_TRUE(Weekly().GetTaskInfo(id)->isCollect) << id;
    EXPECT_EQ(TextAt(page->GetGameObject(), "Panel/Top/Progress/Num"), "100/100");
    eng::GameObject* fly = page->GetGameObject()->FindChild("Panel/UIFly");
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(fly->ActiveSelf()) << "the flights are over";
    for (int i = 0; i < fly->GetTransform()->ChildCount(); ++i) {
        EXPECT_FALSE(fly->GetTransform()->GetChild(i)->GetGameObject()->ActiveSelf()) << "no flown icon stays";
    }
    for (int id : {1, 2, 3}) {
        WeeklyTaskItem* cell = CellOf(id);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->State(), 2);
        EXPECT_TRUE(Active(cell->GetGameObject(), "Claimed"));
    }
    page->Close();
    StepFrames(2);
    // The bar is full, so the reopened page hides the list and fills no rows; the 60 frames give a
    // wrong claim time to show itself.
    page = Open();
    StepFrames(60);
    EXPECT_EQ(blocks, 3) << "claimed tasks never claim again";
    EXPECT_EQ(Weekly().GetBoxProgress(), 100);
    EXPECT_TRUE(Active(page->GetGameObject(), "Panel/NoTips")) << "a full bar shows the notice";
    EXPECT_FALSE(Active(page->GetGameObject(), "Panel/Scroll View"));
}

// The boxes follow the bar: not full, claimable (shaking and glowing), claimed.
TEST_F(WeeklyPageTest, EachStageBoxShowsItsState) {
    struct Case {
        int progress;
        std::vector<int> claimed;
        std::vector<int> states;
    };
    // States are 0 for not full, 1 for claimable and 2 for claimed. At 60 with stage 1 claimed,
    // box 2 has just reached its 60 points and box 3 is still short.
    const Case cases[] = {{0, {}, {0, 0, 0}}, {30, {}, {1, 0, 0}}, {60, {1}, {2, 1, 0}}, {100, {1, 2, 3}, {2, 2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // Written before opening, because the boxes are set up as the page fills itself; the Close
        // at the loop's end makes the next opening read afresh.
        Record().boxProgress = c.progress;
        Record().boxCollectList = c.claimed;
        UIWeeklyTaskPage* page = Open();
        ASSERT_NE(page, nullptr);
        for (int id = 1; id <= 3; ++id) {
            SCOPED_TRACE(id);
            WeeklyTaskBoxItem* box = Box(id);
            ASSERT_NE(box, nullptr);
            const int state = c.states[static_cast<std::size_t>(id - 1)];
            EXPECT_EQ(box->State(), state);
            eng::GameObject* b = box->GetGameObject();
            EXPECT_EQ(Active(b, "Glow"), state == 1);
            EXPECT_EQ(Active(b, "Icon/Open"), state == 2);
            EXPECT_EQ(Active(b, "Icon/Close"), state != 2);
            EXPECT_EQ(Active(b, "Claimed"), state == 2);
            EXPECT_EQ(Active(b, "Num"), state != 2);
            auto* anim = b->GetComponent<eng::anim::Animation>();
            ASSERT_NE(anim, nullptr);
            EXPECT_EQ(anim->IsPlaying("Box_Shake"), state == 1);
        }
        EXPECT_EQ(TextAt(Box(2)->GetGameObject(), "Num"), "60") << "the stage's points";
        page->Close();
        StepFrames(2);
    }
}

// A claimable box pays its stage once, through the chest page, and shows itself claimed when
// that page closes; a box not yet full shows what it holds instead.
TEST_F(WeeklyPageTest, ATappedBoxPaysItsStageOnceAndABoxNotFullShowsItsRewards) {
    // 40 points fill stage 1 but fall short of stage 2's 60, so one opening offers both kinds of
    // tap.
    Record().boxProgress = 40;
    UIWeeklyTaskPage* page = Open();
    ASSERT_NE(page, nullptr);
    BubbleItemReward* bubble = page->Bubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->GetGameObject()->ActiveSelf());
    TapBox(2);
    ASSERT_TRUE(bubble->GetGameObject()->ActiveSelf());
    std::vector<std::string> counts;
    for (const auto& cell : bubble->Cells()) {
        if (cell.Get() != nullptr && cell.Get()->ActiveSelf()) counts.push_back(TextAt(cell.Get(), "Num"));
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"x100", "x1"}));
    EXPECT_FALSE(Weekly().IsBoxStageCollect(2));

    // The 50 stars are paid at the tap, before the chest page closes; the box keeps state 1 until
    // that page is gone and then turns to 2.
    const int before = Stars();
    TapBox(1);
    EXPECT_EQ(Stars() - before, 50);
    EXPECT_TRUE(Weekly().IsBoxStageCollect(1));
    EXPECT_EQ(Box(1)->State(), 1) << "the box waits for the chest page";
    CloseRewardPage();
    EXPECT_EQ(Box(1)->State(), 2);
    // The tap on a claimed box gets 30 more frames, in which neither stars nor another chest page
    // may come.
    TapBox(1);
    StepFrames(30);
    EXPECT_EQ(Stars() - before, 50) << "paid once";
    EXPECT_FALSE(UIManager::instance().IsShowView(UIConfig::GetId("UIRewardPage")));
}

// The countdown runs to the stored week end across midnight and closes the page there; the
// next opening shows the new week.
TEST_F(WeeklyPageTest, TheCountdownRunsAcrossMidnightAndClosesThePageAtTheWeeksEnd) {
    const std::int64_t end = Weekly().GetWeeklyZeroStampEnd();
    // Two days before the end. The label must read two days and 2 seconds just before this
    // midnight and two days less 5 seconds just after it, so the change of day neither restarts
    // nor ends the countdown.
    const std::int64_t midnight = end - 2 * 86400;  // a local midnight inside the week
    ZoneTest::At(midnight - 2);
    UIWeeklyTaskPage* page = Open();
    ASSERT_NE(page, nullptr);
    auto label = [page] { return TextAt(page->GetGameObject(), "Panel/Time/Time"); };
    StepFrames(2);
    EXPECT_EQ(label(), eng::ui::CountdownLabel::DefaultFormat(2 * 86400 + 2));
    ZoneTest::At(midnight + 5);
    StepFrames(2);
    EXPECT_EQ(label(), eng::ui::CountdownLabel::DefaultFormat(2 * 86400 - 5));
    EXPECT_TRUE(Shown()) << "a new day is not a new week";
    ZoneTest::At(end - 1);
    StepFrames(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label(), "00:00:01");
    // Past the end two things are due: the countdown closes the page, and the controller's check,
    // for which the 70 frames leave time, starts round 2.
    ZoneTest::At(end + 1);
    StepFrames(70);  // and the controller's one-second check
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Record().round, 2) << "the week was reset";
    page = Open();
    ASSERT_NE(page, nullptr);
    StepFrames(2);
    // The clock still stands at end + 1, so the label must show the new stored end less that
    // moment.
    EXPECT_EQ(label(), eng::ui::CountdownLabel::DefaultFormat(Weekly().GetWeeklyZeroStampEnd() - (end + 1)));
}

TEST_F(WeeklyPageTest, AWeekWithoutTasksShowsTheNoticeAndTheFirstOpeningIsMarked) {
    // Init has already built a week from the ordinary table, so the empty one takes effect with
    // the next draw, which the zeroed end stamp below brings on.
    UseTasks(R"({"game_weeklytasknew":[]})");
    Record().weeklyZeroStampEnd = 0;  // the week is over: the next check draws from the empty table
    StepFrames(70);
    ASSERT_TRUE(Weekly().GetWeeklyTaskInfos().empty());
    // Read before the opening as well, so the mark found afterwards is known to come from it.
    EXPECT_TRUE(eng::storage::Default().GetString(UIWeeklyTaskPage::kFirstOpenKey).empty());
    UIWeeklyTaskPage* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Active(page->GetGameObject(), "Panel/NoTips"));
    EXPECT_FALSE(Active(page->GetGameObject(), "Panel/Scroll View"));
    EXPECT_EQ(TextAt(page->GetGameObject(), "Panel/NoTips"), "All done this week! New tasks next week");
    EXPECT_EQ(eng::storage::Default().GetString(UIWeeklyTaskPage::kFirstOpenKey), "1");
    EXPECT_FALSE(Record().progressChanged) << "showing the page clears the new-tasks badge";
}

}  // namespace
}  // namespace Orvane
