/*
 * Builds the world the kitchen tests play in: three small tables, an unlocked player, a fake clock
 * and the installed event. SetUp stops short of Init, so a test calls StartAt with a local moment
 * first and then plays wins with Win.
 */
#pragma once

#include <cstdint>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "events/seasonal/kitchen/kitchen_install.h"
#include "events/seasonal/kitchen/sweet_kitchen_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/zone_test_fixture.h"

namespace Orvane::kitchen_testing {

// Stages after 3, 5 and 7 wins, paying 10, 20 and 30 stars; two themes.
inline constexpr char kStages[] = R"({"game_sweetkitchen":[
  {"id":1,"ContinuePassCnt":3,"RewardType":[1],"RewardAmount":[10],"BoxId":1},
  {"id":2,"ContinuePassCnt":5,"RewardType":[1],"RewardAmount":[20],"BoxId":4},
  {"id":3,"ContinuePassCnt":7,"RewardType":[1],"RewardAmount":[30],"BoxId":6}]})";
inline constexpr char kThemes[] = R"({"game_sweetkitchenround":[
  {"id":1,"Desc_Language":20951,"IconPath":"kitchen_round_1"},{"id":2,"Desc_Language":20951,"IconPath":"kitchen_round_2"}]})";
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1}]})";

// A text that cannot be read becomes 0 and not an error, so a typo in a test shows up as the start
// of the Unix epoch.
inline std::int64_t Stamp(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }
inline SweetKitchenController& Kitchen() { return SweetKitchenController::instance(); }
inline SweetKitchenSaveData& Record() { return *DataSaveManager::instance().GetData<SweetKitchenSaveData>(); }
inline int Stars() { return ItemController::instance().GetItemCount(1); }

// A player at level 20 with the kitchen unlocked, in UTC+8 unless a test moves the zone.
class KitchenWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        using namespace GameConfig;
        ConfigData::game_sweetkitchen = BuildReader<Game_SweetKitchenCfgReader>(kStages);
        ConfigData::game_sweetkitchenround = BuildReader<Game_SweetKitchenRoundCfgReader>(kThemes);
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
        // Level 1 unlocks the kitchen, and the player below is set to 20.
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::SweetKitchen)] = 1;
        ASSERT_TRUE(Boot([] {}));
        // Written after Boot, when the save data exists, and before a test's StartAt, because the
        // controller checks the unlock as it starts.
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
        ItemController::instance().Init();
        InstallSweetKitchen();
    }
    void TearDown() override {
        using namespace GameConfig;
        ConfigData::game_sweetkitchen.reset();
        ConfigData::game_sweetkitchenround.reset();
        ConfigData::game_itemprop.reset();
        ZoneTest::TearDown();
    }
    static void StartAt(const char* moment) {
        // Moves the clock before Init, which dates a new record from the current moment. Calling
        // this again in one test acts as a later start on the same record.
        ZoneTest::At(Stamp(moment));
        Kitchen().Init();
    }
    // Wins count toward the current stage alone, so the stages are reached after 3, 8 and 15 wins
    // together: on a new record Win(8) completes stages 1 and 2. The event has to be running, or
    // the controller ignores the wins.
    void Win(int n) {
        for (int i = 0; i < n; ++i) {
            PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelWin);
            StepFrames(1);
        }
    }
};

}  // namespace Orvane::kitchen_testing
