/*
 * Gives the shop tests a common fixture: a small shop table, a player at level 10 and short ways
 * to the controller, the save records and single rows. SetUp installs kShopRows, and a test may
 * put its own table in place with UseRows. The default rows include 4004, a subscription whose
 * length "90 days" does not read as a number, so a refused row is at hand.
 */
#pragma once

#include <cstdint>
#include <string>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/shop_home_records.h"
#include "framework/time/zone_test_fixture.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane::shop_testing {

// One row of each family the rules tell apart.
inline constexpr char kShopRows[] = R"({"game_shop":[
  {"id":2001,"PayType":9000,"ShopType":[1],"Price":2.99,"IAPId":"p2001","RewardType":[1],"RewardAmount":[500]},
  {"id":2002,"PayType":9000,"ShopType":[1],"Price":3.99,"IAPId":"p2002"},
  {"id":2003,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p2003"},
  {"id":2004,"PayType":9000,"ShopType":[1],"Price":5,"IAPId":"p2004"},
  {"id":3001,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p3001"},
  {"id":3002,"PayType":9000,"ShopType":[2],"Price":1.99,"IAPId":"p3002"},
  {"id":3003,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p3003"},
  {"id":4001,"PayType":9001,"ShopType":[1],"Price":5.99,"LifeTime":"3153600000","IAPId":"p4001"},
  {"id":4003,"PayType":9001,"ShopType":[2],"Price":4.99,"LifeTime":"2592000","IAPId":"p4003"},
  {"id":4004,"PayType":9001,"ShopType":[3],"Price":11.99,"LifeTime":"90 days","IAPId":"p4004"},
  {"id":5001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p5001","RewardType":[1],"RewardAmount":[100],
   "FirstRewardType":[1],"FirstRewardAmount":[100]},
  {"id":5002,"PayType":1,"ShopType":[3],"Price":300,"RewardType":[3],"RewardAmount":[1]},
  {"id":13001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p13001","LimitedInfo":[2]},
  {"id":13002,"PayType":9000,"ShopType":[3],"Price":4.99,"IAPId":"p13002","LimitedInfo":[1]},
  {"id":13003,"PayType":9000,"ShopType":[3],"Price":9.99,"IAPId":"p13003","LimitedInfo":[3]}]})";

// A shop over the rows above in a zone of the test's choosing, on a fake clock.
class ShopWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    // The base fixture is set up first and torn down last, so the table and player level are set
    // inside its world.
    void SetUp() override {
        ZoneTest::SetUp();
        UseRows(kShopRows);
        Player().level = 10;
    }
    void TearDown() override {
        // The table is global, so it is dropped here to keep one test's rows from reaching the
        // next.
        GameConfig::ConfigData::game_shop.reset();
        ZoneTest::TearDown();
    }
    // Replaces the whole table. A reference got from Row() before the call may no longer be valid
    // after it.
    static void UseRows(const char* json) {
        GameConfig::ConfigData::game_shop = GameConfig::BuildReader<GameConfig::Game_ShopCfgReader>(json);
    }
    static ShopController& Shop() { return ShopController::instance(); }
    static ShopSaveData& Record() { return *DataSaveManager::instance().GetData<ShopSaveData>(); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    // Dereferences without a check, so the id must be in the current table.
    static const GameConfig::Game_ShopCfg& Row(int id) { return *GameConfig::ConfigData::game_shop->GetById(id); }
    // Writes a held subscription straight into the save, with no purchase and no journal entry.
    // The start lies 100 seconds before the end: an endTime of 1000 gives 900.
    static void Subscribe(int id, std::int64_t endTime) {
        Record().subscribeList[std::to_string(id)] = SubscribeItem{id, endTime - 100, endTime, {}, 0};
    }
};

}  // namespace Orvane::shop_testing
