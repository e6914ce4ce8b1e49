/*
 * Gives the Easter tests one small, known world: short configuration tables, an event window, a
 * player above the unlock level and shortcuts to the controller, the record and the item counts.
 * Setting up fills the global tables and configuration and then starts the item controller; it
 * does not start the event controller. A test therefore sets the clock with AtLocal, adjusts the
 * record or the window where needed and calls Act().Init() itself. The tables and the window can
 * also be used without the fixture, as a test that runs the game in a child process does.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "events/seasonal/easter/easter_act_controller.h"
#include "framework/time/zone_test_fixture.h"

namespace Orvane::easter_testing {

// streak rows at 1, 3 and 5 wins; progress rows at 5, 10 and 20 passed levels
inline constexpr char kStreak[] = R"({"game_easterstreakreward":[
  {"id":1,"StreakPassCnt":1,"RewardType":[1300],"RewardAmount":[1]},
  {"id":2,"StreakPassCnt":3,"RewardType":[1300],"RewardAmount":[2]},
  {"id":3,"StreakPassCnt":5,"RewardType":[1300],"RewardAmount":[4]}]})";
// RewardType and RewardAmount run in parallel: row 1 pays 100 of item 1 and one of item 3. The
// thresholds are totals, not steps, so row 2 takes five more levels after row 1 and row 3 another
// ten.
inline constexpr char kProgress[] = R"({"game_easterprogress":[
  {"id":1,"TotalPassCnt":5,"RewardType":[1,3],"RewardAmount":[100,1]},
  {"id":2,"TotalPassCnt":10,"RewardType":[1],"RewardAmount":[200]},
  {"id":3,"TotalPassCnt":20,"RewardType":[3],"RewardAmount":[5]}]})";
// Stock limits how often a row can be exchanged and NeedCnt is the price of one exchange, so
// emptying row 3 costs 3 * 10 = 30.
inline constexpr char kExchange[] = R"({"game_easterexchang":[
  {"id":1,"RewardType":[803],"RewardAmount":[1],"Stock":1,"NeedCnt":60,"BoxId":6},
  {"id":2,"RewardType":[3],"RewardAmount":[1],"Stock":1,"NeedCnt":80,"BoxId":6},
  {"id":3,"RewardType":[1],"RewardAmount":[100],"Stock":3,"NeedCnt":10,"BoxId":1},
  {"id":4,"RewardType":[3],"RewardAmount":[2],"Stock":5,"NeedCnt":15,"BoxId":1}]})";
inline constexpr char kShop[] = R"({"game_shop":[
  {"id":16001,"PayType":9000,"ShopType":[3],"Price":0.99,"RewardType":[1300,1],"RewardAmount":[10,100],
   "IAPId":"nail3d_pack_16001","BoxId":4,"IsShowPage":1},
  {"id":16002,"PayType":9000,"ShopType":[1],"Price":4.99,"RewardType":[1300],"RewardAmount":[30],
   "IAPId":"nail3d_pack_16002","BoxId":4,"IsShowPage":1}]})";
// The award is a pair of item and amount: five of item 1300.
inline constexpr char kConst[] = R"({"game_const":[{"id":1,"easter_login_awrd":[1300,5]}]})";
// Lists the four items that the other tables pay out; a new reward item in one of them needs a row
// here as well.
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":803,"type":1},
  {"id":1300,"type":1}]})";

// Level n pays n eggs and 10 stars.
inline std::string LevelRewards() {
    std::string text = R"({"game_easterlevelreward":[)";
    for (int n = 1; n <= EasterActController::kLevelCount; ++n) {
        // The comma goes before each entry but the first, as JSON allows none after the last.
        // Level 3, for example, becomes an entry with RewardAmount [3,10].
        if (n > 1) text += ",";
        text += "{\"id\":" + std::to_string(n) + ",\"levelId\":" + std::to_string(n) +
                ",\"RewardType\":[1300,1],\"RewardAmount\":[" + std::to_string(n) + ",10]}";
    }
    return text + "]}";
}

inline void Tables() {
    using namespace GameConfig;
    ConfigData::game_easterstreakreward = BuildReader<Game_EasterStreakRewardCfgReader>(kStreak);
    ConfigData::game_easterprogress = BuildReader<Game_EasterProgressCfgReader>(kProgress);
    ConfigData::game_easterexchang = BuildReader<Game_EasterExchangCfgReader>(kExchange);
    ConfigData::game_easterlevelreward = BuildReader<Game_EasterLevelRewardCfgReader>(LevelRewards());
    ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(kShop);
    ConfigData::game_const = BuildReader<Game_ConstCfgReader>(kConst);
    ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::EasterActivity)] = 7;
}

// The readers are globals and would outlive the test, so they are dropped here to keep one test's
// rows from reaching the next.
inline void ResetTables() {
    using namespace GameConfig;
    ConfigData::game_easterstreakreward.reset();
    ConfigData::game_easterprogress.reset();
    ConfigData::game_easterexchang.reset();
    ConfigData::game_easterlevelreward.reset();
    ConfigData::game_shop.reset();
    ConfigData::game_const.reset();
    ConfigData::game_itemprop.reset();
}

// The window every test runs in unless it sets its own: 2025-04-11 to 2025-05-01, local.
inline const std::vector<std::string> kWindow{"2025-04-11 00:00:00", "2025-05-01 00:00:00"};

// Reads the text in the current time zone, so the zone must be set first: at UTC+8, 2025-04-11
// 00:00:00 is 16:00 UTC on the 10th. Text that does not parse, or a local time without a stamp,
// gives 0 instead of an error.
inline std::int64_t Local(const char* text) {
    const auto local = eng::calendar::ParseLocal(text);
    return local ? eng::calendar::StampFromLocal(*local).value_or(0) : 0;
}

// A player at level 20 (the event opens at 7) at UTC+8, with the event's tables.
class EasterWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    // The base runs first because it prepares the zone and the clock. The item controller comes
    // last, when the item table and the player's level are in place.
    void SetUp() override {
        ZoneTest::SetUp();
        Tables();
        TeskConfig::data().EASTER_TIME = kWindow;
        Player().level = 20;
        ItemController::instance().Init();
    }
    void TearDown() override {
        ResetTables();
        ZoneTest::TearDown();
    }

    static EasterActController& Act() { return EasterActController::instance(); }
    // A reference to the live record, not a copy: tests write to it directly, and such a change
    // sends no event to an open page.
    static EasterActData& Record() { return *DataSaveManager::instance().GetData<EasterActData>(); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static int Count(int item) { return ItemController::instance().GetItemCount(item); }
    static void AtLocal(const char* text) { ZoneTest::At(Local(text)); }
};

}  // namespace Orvane::easter_testing
