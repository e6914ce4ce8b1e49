/*
 * Checks the reports of a won level, their order included, by installing a recorder in place of
 * the weekly tasks and filling the level's nail counts by hand.
 */
#include "puzzle/level/weekly_task_feed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/config/global_config.h"
#include "data/config/weekly_task_ports.h"
#include "engine/testing/app_fixture.h"
#include "puzzle/state/level_global.h"

namespace Orvane {
namespace {

// Writes each report as one line of text, such as "Level 702 +40", so a single comparison covers
// type, item, amount and order.
struct Recorder final : WeeklyTaskReports {
    void AddTask(WeeklyTaskType type, int num, int itemId) override {
        heard.push_back(std::string(ToString(type)) + " " + std::to_string(itemId) + " +" + std::to_string(num));
    }
    std::vector<std::string> heard;
};

using WeeklyTaskFeedTest = eng::testing::AppFixture;

TEST_F(WeeklyTaskFeedTest, AWinReportsItsNailsThenEachColourPresentThenItsStars) {
    auto recorder = std::make_shared<Recorder>();
    DataPorts::Install<WeeklyTaskReports>(recorder);
    LevelGlobal::InitNail(120, 40, {});
    LevelGlobal::AddCurrentNailNum(MatchColorType::xx2, 40);
    LevelGlobal::AddCurrentNailNum(MatchColorType::xx5, 80);
    // A colour that is present with a count of zero must produce no report, so no 707 line is
    // expected below.
    LevelGlobal::AddCurrentNailNum(MatchColorType::xx7, 0);
    ReportWinToWeeklyTasks();
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"Level 700 +120", "Level 702 +40", "Level 705 +80",
                                                         "Level 1 +" + std::to_string(GlobalConfig::LevelWin_GetStar())}));
}

}  // namespace
}  // namespace Orvane
