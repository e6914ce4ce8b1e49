/*
 * Runs the weekly task controller through its week on a clock the tests move: how tasks are
 * picked, how reports advance them, how claims fill the bar and how unclaimed stages are paid.
 * Tests arrange tables, record or player level before Start, because Init judges the stored week
 * as it finds it. After that they use direct calls, bus events or ports and read the live record,
 * item counts and log. A new week comes from moving the clock past the stored end and letting the
 * timed check run.
 */
#include "events/progress/weekly/weekly_task_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/config/weekly_task_ports.h"
#include "data/startup/startup_ports.h"
#include "engine/system/clock.h"
#include "events/progress/race/race_args.h"
#include "events/progress/weekly/weekly_task_install.h"
#include "events/progress/weekly/weekly_test_world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {
namespace {

using namespace weekly_testing;
using Quenra::UI::Util::time_testing::kDay;
using Quenra::UI::Util::time_testing::kSundayMidnight;
using T = WeeklyTaskType;
using Ev = GameGlobalEventConfig;

class WeeklyTaskTest : public WeeklyWorld {
protected:
    void SetUp() override {
        WeeklyWorld::SetUp();
        ASSERT_TRUE(Boot([] {}));
    }
    void Start() {
        Weekly().Init();
        StepFrames(1);
    }
    // The clock passes the week's end and the one-second check sees it.
    void NextWeek() {
        // Takes the end from the record of the moment, so repeated calls move on week after week;
        // 1.1 seconds then carry the check across its one-second period.
        now_ = Record().weeklyZeroStampEnd + 1;
        ZoneTest::At(now_);
        AdvanceTime(1.1f);
    }
    std::vector<int> TaskIds() const {
        std::vector<int> ids;
        for (const WeeklyTaskInfo& t : Weekly().GetWeeklyTaskInfos()) ids.push_back(t.id);
        return ids;
    }
    std::int64_t now_ = 0;
};

TEST_F(WeeklyTaskTest, TheFirstStartBuildsGroupOneForSevenDaysFromTodaysMidnight) {
    Start();
    EXPECT_EQ(Record().round, 1);
    EXPECT_EQ(Record().group, 1);
    EXPECT_TRUE(Record().isUseNewCfg);
    EXPECT_EQ(TaskIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Weekly().GetWeeklyZeroStampEnd(), kSundayMidnight + 7 * kDay);
    EXPECT_TRUE(Record().progressChanged) << "the new tasks are announced";
    Weekly().ClearRedPoint();
    EXPECT_FALSE(Record().progressChanged);
}

// Progress goes by key alone: every task of the week with that type and item gets it.
TEST_F(WeeklyTaskTest, ReportsReachEveryTaskOfTheirKeyCappedAtEachTarget) {
    Start();
    // Six single turns share one key: task 1 stops at its target of 5, task 2 with a target of 20
    // takes all 6, and task 3 has another type and stays at 0.
    for (int i = 0; i < 6; ++i) Weekly().AddTask(T::Turntable, 1, 0);
    EXPECT_EQ(Progress(1), 5);
    EXPECT_EQ(Progress(2), 6);
    EXPECT_EQ(Progress(3), 0);
    EXPECT_TRUE(Weekly().HasTaskReward());
    Log().Clear();
    Weekly().AddTask(T::Turntable, 1, 1);  // another item: another key, no task
    Weekly().AddTask(T::Shake, 1, 0);      // a type of another week
    EXPECT_FALSE(Log().Contains("添加任务进度")) << "a report nobody takes is not logged";
}

TEST_F(WeeklyTaskTest, ATaskBelowItsUnlockLevelIgnoresReportsUntilThePlayerGetsThere) {
    // Level 25 is below task 4's level 30, so the first 10 are dropped, not kept for later: the
    // same report after the unlock gives 10, not 20.
    Player().level = 25;
    Start();
    Weekly().AddTask(T::Level, 10, 700);
    EXPECT_EQ(Progress(4), 0);
    Player().level = 30;
    Weekly().AddTask(T::Level, 10, 700);
    EXPECT_EQ(Progress(4), 10) << "only reports after the unlock count";
}

TEST_F(WeeklyTaskTest, LockedWeeklyTasksCountNothingButStillGetTheirWeek) {
    Player().level = 5;
    Start();
    EXPECT_EQ(TaskIds().size(), 4u);
    Weekly().AddTask(T::Turntable, 3, 0);
    Weekly().SetTask(T::Login, 3, 0);
    EXPECT_EQ(Progress(1), 0);
    EXPECT_EQ(Progress(3), 0);
}

// SetTask raises progress, never lowers it, and saves and logs even when the target cut
// the value back to where it was.
TEST_F(WeeklyTaskTest, SetTaskRaisesToTheValueCappedAndLogsEvenWhenCapped) {
    struct Case {
        const char* name;
        int start;
        bool claimed;
        int num;
        int after;
        bool logged;
    };
    // Task 3 has a target of 7. The requested number is compared before it is cut: 9 against a
    // full 7 still counts as a raise and is logged, while 3 against 5 changes nothing.
    const Case cases[] = {
        {"lower", 5, false, 3, 5, false}, {"higher", 5, false, 6, 6, true}, {"past the target", 5, false, 9, 7, true},
        {"finished, past the target", 7, false, 9, 7, true}, {"claimed", 7, true, 9, 7, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer leads into the live record, so these writes set the starting state without
        // passing through the report rules.
        WeeklyTaskInfo* login = Weekly().GetTaskInfo(3);
        login->curNum = c.start;
        login->isCollect = c.claimed;
        Log().Clear();
        Weekly().SetTask(T::Login, c.num, 0);
        EXPECT_EQ(Progress(3), c.after);
        EXPECT_EQ(Log().Contains("设置任务进度 Login : " + std::to_string(c.num)), c.logged);
    }
}

TEST_F(WeeklyTaskTest, AddTaskToAFinishedTaskNeitherSavesNorLogs) {
    Start();
    // Unlike SetTask, an add to a full task is dropped: 7 of 7 has no room for 1 more, so nothing
    // is logged.
    Weekly().GetTaskInfo(3)->curNum = 7;
    Log().Clear();
    Weekly().AddTask(T::Login, 1, 0);
    EXPECT_FALSE(Log().Contains("添加任务进度"));
}

struct ShakeCase {
    const char* name;
    std::vector<double> at;  // seconds after the first shake
    int counted;
};

class ShakeTest : public WeeklyTaskTest, public ::testing::WithParamInterface<ShakeCase> {};

// Shakes count once per two whole seconds; the first after start always counts.
TEST_P(ShakeTest, ShakesCountOncePerTwoWholeSeconds) {
    // A single task with a target of 50 keeps the cap out of the way, so its progress is the
    // number of counted shakes.
    UseTasks(R"({"game_weeklytasknew":[{"id":1,"Group":1,"Type":11,"TargetNum":50}]})");
    Start();
    // The quarter second keeps the times off whole seconds. In the half-second case 0.25, 1.75 and
    // 3.75 fall in seconds 0, 1 and 3: the second shake is too close, the third counts.
    const double base = static_cast<double>(kSundayMidnight + 3 * 3600) + 0.25;
    for (const double t : GetParam().at) {
        eng::clock::SetFakeSeconds(base + t);
        PubSubManager::instance().Publish(Ev::EventId_Game_ShakeForce);
        StepFrames(1);
    }
    EXPECT_EQ(Progress(1), GetParam().counted);
}

// A gap of two whole seconds is still too short, three is enough. In the six-second run the shakes
// at 0, 3 and 6 count, so an uncounted shake does not restart the wait.
INSTANTIATE_TEST_SUITE_P(Gaps, ShakeTest,
                         ::testing::Values(ShakeCase{"One", {0}, 1}, ShakeCase{"OneSecondApart", {0, 1}, 1},
                                           ShakeCase{"TwoSecondsApart", {0, 2}, 1},
                                           ShakeCase{"ThreeSecondsApart", {0, 3}, 2},
                                           ShakeCase{"HalfSecondsOnTheWay", {0, 1.5, 3.5}, 2},
                                           ShakeCase{"EverySecondForSix", {0, 1, 2, 3, 4, 5, 6}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeeklyTaskTest, TheBoxBarStopsAtOneHundredAndATaskClaimsOnce) {
    Start();
    for (const int id : {1, 2, 3}) Weekly().GetTaskInfo(id)->curNum = Weekly().GetTaskInfo(id)->maxNum;
    // Tasks 1, 2 and 3 bring 40 points each. The repeated claim leaves the bar at 40, and the
    // other two would make 120 without the cap.
    Weekly().CollectTask(1);
    Weekly().CollectTask(1);
    EXPECT_EQ(Weekly().GetBoxProgress(), 40);
    Weekly().CollectTask(2);
    Weekly().CollectTask(3);
    EXPECT_EQ(Weekly().GetBoxProgress(), 100);
    EXPECT_TRUE(Weekly().IsFillBoxProgress());
    EXPECT_FALSE(Weekly().HasTaskReward());
    EXPECT_TRUE(Weekly().HasBoxReward());
}

TEST_F(WeeklyTaskTest, AStageIsClaimedOnceWhenFullAndPaysItsRewards) {
    Start();
    // 60 points fill stages 1 and 2 but not 3, so the claim of 3 pays nothing and the second claim
    // of 2 leaves the counts as they are.
    Record().boxProgress = 60;
    Weekly().CollectBoxStage(3);
    EXPECT_EQ(Count(1), 0) << "stage 3 is not full";
    Weekly().CollectBoxStage(2);
    Weekly().CollectBoxStage(2);
    EXPECT_EQ(Count(1), 100);
    EXPECT_EQ(Count(3), 1);
    EXPECT_TRUE(Weekly().IsBoxStageCollect(2));
    EXPECT_TRUE(Weekly().HasBoxReward()) << "stage 1 is still there";
}

// Full stages nobody claimed by the week's end are noted and paid at the reset, and shown
// at the next lobby visit.
TEST_F(WeeklyTaskTest, TheWeeksEndPaysFullUnclaimedStagesOnceAndShowsThemInTheLobby) {
    Start();
    // 70 points fill stages 1 and 2. Stage 1 is claimed by hand for 50 stars, so the reset owes
    // just stage 2: 50 + 100 = 150.
    Record().boxProgress = 70;
    Weekly().CollectBoxStage(1);
    ASSERT_EQ(Count(1), 50);
    NextWeek();
    EXPECT_EQ(Record().round, 2);
    EXPECT_EQ(Record().boxCollectCacheList, std::vector<int>{2});
    EXPECT_EQ(Weekly().GetBoxProgress(), 0);
    EXPECT_EQ(Count(1), 150) << "stage 2's hundred stars";
    EXPECT_EQ(Count(3), 1);
    Log().Clear();
    // There is no page manager in this test, so the attempt to open the reward page leaves a log
    // line, which stands for the showing.
    Weekly().UpdateData();
    EXPECT_TRUE(Log().Contains("no page manager for the reward page")) << "the chest is shown";
    Log().Clear();
    Weekly().UpdateData();
    EXPECT_FALSE(Log().Contains("no page manager for the reward page")) << "once";
    NextWeek();
    EXPECT_EQ(Count(1), 150) << "an empty bar pays nothing";
    // The list still names stage 2 after it was shown, so a filled list alone does not mean that a
    // chest is waiting.
    EXPECT_EQ(Record().boxCollectCacheList, std::vector<int>{2});
}

TEST_F(WeeklyTaskTest, ALaterWeekDrawsAnyGroupButLastWeeks) {
    Start();
    std::set<int> seen;
    for (int week = 0; week < 40; ++week) {
        // Pretends that each past week used group 2, so the draw has to land on 1 or 3. If both
        // are equally likely, 40 draws miss one of them about twice in a trillion runs.
        Record().group = 2;
        NextWeek();
        seen.insert(Record().group);
        ASSERT_EQ(Record().group == 1 || Record().group == 3, true) << Record().group;
        const int first = Record().group == 1 ? 1 : 6;
        EXPECT_EQ(TaskIds().front(), first);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

// A draw that must differ from last week's group would never end with one group.
TEST_F(WeeklyTaskTest, ATableOfOneGroupKeepsItAndAnEmptyTableGivesAnEmptyWeek) {
    UseTasks(R"({"game_weeklytasknew":[{"id":8,"Group":1,"Type":2,"TargetNum":3},
                                        {"id":9,"Group":1,"Type":3,"TargetNum":3}]})");
    Start();
    // Last week's group is also the only one, so the draw has to settle for it: tasks 8 and 9 come
    // again and the round still rises.
    NextWeek();
    EXPECT_EQ(Record().round, 2);
    EXPECT_EQ(TaskIds(), (std::vector<int>{8, 9}));
    UseTasks(R"({"game_weeklytasknew":[]})");
    Log().Clear();
    NextWeek();
    EXPECT_EQ(Record().round, 3);
    EXPECT_TRUE(TaskIds().empty());
    EXPECT_TRUE(Log().Contains("周任务表没有任务"));
}

struct EndCase {
    const char* name;
    std::int64_t endFromNow;
    bool reset;
};

class StaleEndTest : public WeeklyTaskTest, public ::testing::WithParamInterface<EndCase> {};

// An end more than a week ahead was written by a clock that ran ahead: the week is over.
TEST_P(StaleEndTest, AnEndStampMoreThanAWeekAheadEndsTheWeek) {
    const std::int64_t now = kSundayMidnight + 10 * 3600;
    // Written before Start, as a saved week would be. A round that stays 3 means the stored week
    // was kept; 4 means it was replaced.
    Record().round = 3;
    Record().isUseNewCfg = true;
    Record().weeklyZeroStampEnd = now + GetParam().endFromNow;
    Start();
    EXPECT_EQ(Record().round, GetParam().reset ? 4 : 3);
}

// One and six days fit into a seven-day week and are kept; thirty days do not, and an end one
// second ago is over.
INSTANTIATE_TEST_SUITE_P(Ends, StaleEndTest,
                         ::testing::Values(EndCase{"ADayAhead", kDay, false}, EndCase{"SixDaysAhead", 6 * kDay, false},
                                           EndCase{"ThirtyDaysAhead", 30 * kDay, true},
                                           EndCase{"Passed", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeeklyTaskTest, AnOldRecordReadsTheOldTableUntilItsWeekEnds) {
    Record().round = 5;
    Record().weeklyZeroStampEnd = kSundayMidnight + 3 * kDay;
    // The fields are id, key, progress, target and claimed. The key holds type and item, so this
    // one takes turntable reports with item 0.
    Record().currentInfoList = {{1, "WeeklyTask_2_0", 0, 3, false}};
    Start();
    ASSERT_TRUE(Weekly().GetWeeklyTaskConfig(1).has_value());
    // The record leaves isUseNewCfg unset, so id 1 is looked up in the old table; the reset sets
    // the flag, and the same id then comes from the new one.
    EXPECT_FALSE(Weekly().GetWeeklyTaskConfig(1)->isNewCfg());
    Weekly().AddTask(T::Turntable, 2, 0);
    EXPECT_EQ(Progress(1), 2);
    NextWeek();
    EXPECT_TRUE(Record().isUseNewCfg);
    EXPECT_TRUE(Weekly().GetWeeklyTaskConfig(1)->isNewCfg());
}

TEST_F(WeeklyTaskTest, AStoredTaskThatNoLongerMatchesItsRowRestartsAndAMissingRowGetsNothing) {
    Record().round = 2;
    Record().isUseNewCfg = true;
    Record().weeklyZeroStampEnd = kSundayMidnight + 3 * kDay;
    // Row 1 has type 2, so the stored type 9 key does not match and the task restarts at 0 of 5,
    // unclaimed. Id 77 has no row: it shares the key of the restarted task, yet the report below
    // passes it by.
    Record().currentInfoList = {{1, "WeeklyTask_9_0", 4, 8, true}, {77, "WeeklyTask_2_0", 1, 5, false}};
    Start();
    EXPECT_TRUE(Log().Contains("当前任务和表格对不上！ 噶了 id:1"));
    EXPECT_TRUE(Log().Contains("找不到任务配置! id:77"));
    const WeeklyTaskInfo& restarted = Record().currentInfoList[0];
    EXPECT_EQ(restarted.key, "WeeklyTask_2_0");
    EXPECT_EQ(restarted.curNum, 0);
    EXPECT_EQ(restarted.maxNum, 5);
    EXPECT_FALSE(restarted.isCollect);
    Weekly().AddTask(T::Turntable, 1, 0);
    EXPECT_EQ(Record().currentInfoList[0].curNum, 1);
    EXPECT_EQ(Record().currentInfoList[1].curNum, 1) << "a task without its row stays as it was";
}

// The bus and the ports feed the tasks: login days, race finishes, items spent.
TEST_F(WeeklyTaskTest, LoginsRaceFinishesAndSpentItemsReachTheirTasks) {
    UseTasks(R"({"game_weeklytasknew":[{"id":1,"Group":1,"Type":3,"TargetNum":7},
      {"id":2,"Group":1,"Type":101,"TargetNum":1},{"id":3,"Group":1,"Type":102,"TargetNum":1},
      {"id":4,"Group":1,"Type":103,"TargetNum":1},{"id":5,"Group":1,"Type":6,"TargetNum":9,"TargetItemId":7}]})");
    InstallWeeklyTasks();
    Start();
    // Login days are set as a total, not added, so 4 days make progress 4.
    DataPorts::Get<WeeklyTaskLogins>().Login(4);
    EXPECT_EQ(Progress(1), 4);
    Module::Race::RaceUserCompleteArgs second;
    second.id = 1;
    second.rank = 2;
    PubSubManager::instance().Publish(Ev::EventID_Race_UserComplete, second);
    // Task 5 wants item 7: these 2 count, the 5 of item 6 do not, and the port report of 3 further
    // down makes 5.
    PubSubManager::instance().Publish(Ev::EventID_Item_Consume, Module::Race::ItemConsumeArgs{7, 2});
    PubSubManager::instance().Publish(Ev::EventID_Item_Consume, Module::Race::ItemConsumeArgs{6, 5});
    StepFrames(1);
    EXPECT_EQ(Progress(2), 0) << "first place only";
    EXPECT_EQ(Progress(3), 1);
    EXPECT_EQ(Progress(4), 1);
    EXPECT_EQ(Progress(5), 2);
    DataPorts::Get<WeeklyTaskReports>().AddTask(T::ItemConsume, 3, 7);
    EXPECT_EQ(Progress(5), 5);
}

TEST_F(WeeklyTaskTest, TheDebugResetStartsANewWeekWithinTwoSeconds) {
    Start();
    Record().boxProgress = 20;
    // The new week is looked for after the clock has moved two seconds and the timed check has had
    // its turn, not right after the call.
    Weekly().GM_Reset();
    ZoneTest::At(kSundayMidnight + 10 * 3600 + 2);
    AdvanceTime(1.1f);
    EXPECT_EQ(Record().round, 2);
    EXPECT_EQ(Weekly().GetBoxProgress(), 0);
}

}  // namespace
}  // namespace Orvane
