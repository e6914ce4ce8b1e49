/*
 * Gives the weekly-task tests a small, fixed world: JSON config tables and a fixture that installs
 * them, unlocks the feature and sets the player's level. SetUp builds the tables into the shared
 * ConfigData readers, and TearDown drops them again. In between, a derived test can swap the task
 * table with UseTasks and read or change the live save data and controllers through the short
 * accessors.
 */
#pragma once

#include <string>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "events/progress/weekly/weekly_task_controller.h"
#include "framework/time/zone_test_fixture.h"

namespace Orvane::weekly_testing {

// Three groups; group 1 has two tasks of one key (box 100 and box 500 nails, say).
inline constexpr char kTasks[] = R"({"game_weeklytasknew":[
  {"id":1,"Group":1,"d_languageId":20801,"Type":2,"RewardQuality":40,"TargetNum":5,"TargetItemId":0},
  {"id":2,"Group":1,"d_languageId":20801,"Type":2,"RewardQuality":40,"TargetNum":20,"TargetItemId":0},
  {"id":3,"Group":1,"d_languageId":20805,"Type":3,"RewardQuality":40,"TargetNum":7,"TargetItemId":0},
  {"id":4,"Group":1,"d_languageId":20802,"Type":1,"RewardQuality":10,"TargetNum":50,"TargetItemId":700,"UnlockLevel":30},
  {"id":5,"Group":2,"d_languageId":20801,"Type":11,"RewardQuality":20,"TargetNum":10,"TargetItemId":0},
  {"id":6,"Group":3,"d_languageId":20801,"Type":6,"RewardQuality":20,"TargetNum":10,"TargetItemId":7}]})";

// Row 1 has the same id, group and type as row 1 of kTasks but another target (3 against 5) and
// reward (10 against 40), so a result shows which table it came from.
inline constexpr char kOldTasks[] = R"({"game_weeklytask":[
  {"id":1,"Group":1,"d_languageId":20801,"Type":2,"RewardQuality":10,"TargetNum":3,"TargetItemId":0}]})";

inline constexpr char kStages[] = R"({"game_weeklytaskreward":[
  {"id":1,"BoxId":1,"RewardType":[1],"RewardAmount":[50],"Progress":30},
  {"id":2,"BoxId":4,"RewardType":[1,3],"RewardAmount":[100,1],"Progress":60},
  {"id":3,"BoxId":6,"RewardType":[1,3],"RewardAmount":[200,2],"Progress":100}]})";

// Items 1 and 3 are what the stages pay out, and 7 is the target item of task 6.
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":7,"type":3}]})";

// The weekly tasks over small tables in UTC+8 on a fake clock, unlocked from level 6 with the
// player at level 20.
class WeeklyWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        // Ten hours past midnight leaves a test fourteen hours before the date changes.
        ZoneTest::At(Quenra::UI::Util::time_testing::kSundayMidnight + 10 * 3600);
        UseTasks(kTasks);
        GameConfig::ConfigData::game_weeklytask =
            GameConfig::BuildReader<GameConfig::Game_WeeklyTaskCfgReader>(kOldTasks);
        GameConfig::ConfigData::game_weeklytaskreward =
            GameConfig::BuildReader<GameConfig::Game_WeeklyTaskRewardCfgReader>(kStages);
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::WeeklyTask)] = 6;
        // Level 20 is over the feature's unlock level of 6 but under the UnlockLevel of 30 on task
        // 4.
        Player().level = 20;
        ItemController::instance().Init();
    }
    // The readers are static and would outlive the test, so they are dropped here.
    void TearDown() override {
        GameConfig::ConfigData::game_weeklytasknew.reset();
        GameConfig::ConfigData::game_weeklytask.reset();
        GameConfig::ConfigData::game_weeklytaskreward.reset();
        GameConfig::ConfigData::game_itemprop.reset();
        ZoneTest::TearDown();
    }
    // Replaces the whole task table, so rows taken from the previous reader must not be used
    // afterwards.
    static void UseTasks(const std::string& json) {
        GameConfig::ConfigData::game_weeklytasknew =
            GameConfig::BuildReader<GameConfig::Game_WeeklyTaskNewCfgReader>(json);
    }

    static WeeklyTaskController& Weekly() { return WeeklyTaskController::instance(); }
    static WeeklyTaskSaveData& Record() { return *DataSaveManager::instance().GetData<WeeklyTaskSaveData>(); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static int Count(int item) { return ItemController::instance().GetItemCount(item); }
    // Gives -1 for an id without task info, which keeps it apart from a task whose progress is 0.
    static int Progress(int id) { return Weekly().GetTaskInfo(id) ? Weekly().GetTaskInfo(id)->curNum : -1; }
};

}  // namespace Orvane::weekly_testing
