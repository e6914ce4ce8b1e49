/*
 * Puts the turntable on small, fixed prize tables so tests can predict what a spin grants. SetUp
 * loads the tables first, then the unlock level and the player's level, then starts the item
 * controller, and last hooks two counters to the event bus. A test drives the controller through
 * the accessors and checks the outcome in the save records, the item counts and those counters.
 * The tables are global, so TearDown drops them again before the base fixture closes.
 */
#pragma once

#include <any>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/progress_event_records.h"
#include "data/startup/system_unlock.h"
#include "events/progress/turntable/turntable_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/zone_test_fixture.h"

namespace Orvane::turntable_testing {

// Eight prizes a wheel. Rows are listed out of `Sort` order so the wheel's order is the
// table's doing; on the normal wheel row 1 weighs least, rows 5 and 7 are excluded once won.
inline constexpr char kWheelRows[] = R"({"game_turntable":[
  {"id":1,"Type":0,"Sort":3,"RewardType":[1],"RewardAmount":[20],"Ratio":1,"BoxId":1},
  {"id":2,"Type":0,"Sort":1,"RewardType":[6],"RewardAmount":[1],"Ratio":15,"BoxId":1},
  {"id":3,"Type":0,"Sort":2,"RewardType":[1],"RewardAmount":[50],"Ratio":15,"BoxId":2},
  {"id":4,"Type":0,"Sort":4,"RewardType":[7],"RewardAmount":[1],"Ratio":10,"BoxId":1},
  {"id":5,"Type":0,"Sort":5,"RewardType":[3],"RewardAmount":[1],"Ratio":8,"Guarante":1,"BoxId":1},
  {"id":6,"Type":0,"Sort":6,"RewardType":[8],"RewardAmount":[1],"Ratio":10,"BoxId":1},
  {"id":7,"Type":0,"Sort":7,"RewardType":[1],"RewardAmount":[100],"Ratio":8,"Guarante":1,"BoxId":1},
  {"id":8,"Type":0,"Sort":8,"RewardType":[9],"RewardAmount":[30],"Ratio":4,"BoxId":1},
  {"id":9,"Type":1,"Sort":1,"RewardType":[1],"RewardAmount":[40],"Ratio":30,"BoxId":1},
  {"id":10,"Type":1,"Sort":2,"RewardType":[6],"RewardAmount":[2],"Ratio":15,"BoxId":1},
  {"id":11,"Type":1,"Sort":3,"RewardType":[1],"RewardAmount":[100],"Ratio":15,"BoxId":1},
  {"id":12,"Type":1,"Sort":4,"RewardType":[7],"RewardAmount":[2],"Ratio":10,"BoxId":1},
  {"id":13,"Type":1,"Sort":5,"RewardType":[3],"RewardAmount":[2],"Ratio":8,"BoxId":1},
  {"id":14,"Type":1,"Sort":6,"RewardType":[8],"RewardAmount":[2],"Ratio":10,"BoxId":1},
  {"id":15,"Type":1,"Sort":7,"RewardType":[1],"RewardAmount":[200],"Ratio":8,"BoxId":1},
  {"id":16,"Type":1,"Sort":8,"RewardType":[9],"RewardAmount":[60],"Ratio":4,"BoxId":1}]})";

// Rows 1 and 2 go with wheel type 0, rows 3 and 4 with type 1. The amounts of item 1 here, 30 and
// 60, match no amount of item 1 on either wheel (20, 50, 100, 40, 200), so a balance after one
// grant tells a chest from a wheel prize.
inline constexpr char kChestRows[] = R"({"game_turntablebox":[
  {"id":1,"Type":0,"Sort":1,"RewardType":[1],"RewardAmount":[30],"Ratio":30,"BoxId":4},
  {"id":2,"Type":0,"Sort":2,"RewardType":[3],"RewardAmount":[2],"Ratio":10,"Guarante":1,"BoxId":4},
  {"id":3,"Type":1,"Sort":1,"RewardType":[1],"RewardAmount":[60],"Ratio":30,"BoxId":6},
  {"id":4,"Type":1,"Sort":2,"RewardType":[3],"RewardAmount":[4],"Ratio":10,"BoxId":6}]})";

// Holds exactly the item ids that the wheel and chest rows hand out: 1, 3, 6, 7, 8 and 9. A prize
// with another id would have no row here.
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":6,"type":1},
  {"id":7,"type":1},{"id":8,"type":1},{"id":9,"type":1}]})";

// The turntable over the tables above, unlocked from level 5 with the player at level 20.
class TurntableWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    // The base fixture goes first and the item table is in place before ItemController::Init runs.
    // Level 20 against an unlock level of 5 leaves the turntable open; a test of the lock has to
    // lower the level itself.
    void SetUp() override {
        ZoneTest::SetUp();
        UseTables(kWheelRows, kChestRows);
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(kItems);
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::Turntable)] = 5;
        Player().level = 20;
        ItemController::instance().Init();
        // The handlers write straight into this fixture's counters, so a test can tell that a spin
        // was announced or a reward page was opened without building any page.
        PubSubManager::instance().Register(GameGlobalEventConfig::EventID_Turntable_RollStart, 4244,
                                           PlainHandler([this] { ++rollStarts; }, this, 1));
        PubSubManager::instance().Register(GameGlobalEventConfig::EventID_Turntable_RollRewardStart, 4244,
                                           PlainHandler([this] { ++rewardPages; }, this, 2));
    }
    // The readers sit in static fields and would otherwise carry this test's rows into the next
    // one.
    void TearDown() override {
        GameConfig::ConfigData::game_turntable.reset();
        GameConfig::ConfigData::game_turntablebox.reset();
        GameConfig::ConfigData::game_itemprop.reset();
        ZoneTest::TearDown();
    }
    // Replaces both tables together. A test can call it again after SetUp with its own JSON, for
    // instance to leave a single prize on a wheel.
    static void UseTables(const std::string& wheels, const std::string& chests) {
        using namespace GameConfig;
        ConfigData::game_turntable = BuildReader<Game_TurntableCfgReader>(wheels);
        ConfigData::game_turntablebox = BuildReader<Game_TurntableBoxCfgReader>(chests);
    }

    static TurntableController& Turntable() { return TurntableController::instance(); }
    // Record and Player look the object up on every call and dereference it unchecked, so the save
    // data must already exist. Asking again also avoids holding a stale reference after a reload.
    static TurntableSaveData& Record() { return *DataSaveManager::instance().GetData<TurntableSaveData>(); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static int Count(int item) { return ItemController::instance().GetItemCount(item); }

    // Googletest builds a new fixture object for each test, so both counts start from 0.
    int rollStarts = 0;   // spins announced on the bus
    int rewardPages = 0;  // spin reward pages opened
};

}  // namespace Orvane::turntable_testing
