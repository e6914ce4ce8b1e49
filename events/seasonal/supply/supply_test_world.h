#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "events/seasonal/supply/supply_install.h"
#include "events/seasonal/supply/unlimit_supply_controller.h"
#include "framework/time/zone_test_fixture.h"

namespace Orvane::supply_testing {

// Steps of the chain by kind: 2 and 7 for an advertisement, 4, 9 and 15 bought (rows 14001,
// 14002, 14003), the rest free. Step n pays n × 10 stars (item 1), so a grant tells its step.
inline std::string Chain(int rows) {
    std::string json = R"({"game_unlimitsupply":[)";
    for (int id = 1; id <= rows; ++id) {
        int type = 0;
        int shop = 0;
        if (id == 2 || id == 7) type = 1;
        if (id == 4 || id == 9 || id == 15) {
            type = 2;
            shop = id == 4 ? 14001 : id == 9 ? 14002 : 14003;
        }
        json += fmt::format(R"({}{{"id":{},"UnlockType":{},"ShopId":{},"RewardType":[1],"RewardAmount":[{}],"IsShowCorner":0}})",
                            id == 1 ? "" : ",", id, type, shop, id * 10);
    }
    return json + "]}";
}

// The paid rows keep no rewards of their own, as shipped; 14003 pays 7 cards of its own
// to show what an order no shown step sells still grants.
inline constexpr char kShop[] = R"({"game_shop":[
  {"id":14001,"PayType":9000,"ShopType":[3],"Price":0.99,"IAPId":"p14001","BoxId":1,"IsNotUseReawrd":1},
  {"id":14002,"PayType":9000,"ShopType":[3],"Price":1.99,"IAPId":"p14002","BoxId":1,"IsNotUseReawrd":1},
  {"id":14003,"PayType":9000,"ShopType":[3],"Price":2.99,"IAPId":"p14003","BoxId":1,"RewardType":[3],"RewardAmount":[7]}]})";
// 10 points a step, the bar full at 30, the box 100 stars and 2 cards
inline constexpr char kConst[] = R"({"game_const":[{"id":1,"unlimitsupple_box_awrd":[10,30,1,100,3,2]}]})";
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1}]})";

inline std::int64_t Stamp(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }

inline void Tables(int rows = 30) {
    using namespace GameConfig;
    ConfigData::game_unlimitsupply = BuildReader<Game_UnlimitSupplyCfgReader>(Chain(rows));
    ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(kShop);
    ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
    ConfigData::game_const = BuildReader<Game_ConstCfgReader>(kConst);
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::UnlimitSupply)] = 1;
}

inline void ClearTables() {
    using namespace GameConfig;
    ConfigData::game_unlimitsupply.reset();
    ConfigData::game_shop.reset();
    ConfigData::game_itemprop.reset();
    ConfigData::game_const.reset();
}

inline UnlimitSupplyController& Supply() { return UnlimitSupplyController::instance(); }
inline UnlimitSupplySaveData& Record() { return *DataSaveManager::instance().GetData<UnlimitSupplySaveData>(); }
inline int Stars() { return ItemController::instance().GetItemCount(1); }
inline int Cards() { return ItemController::instance().GetItemCount(3); }

// A player at level 20 with the supply unlocked and installed, in UTC+8 unless a test moves
// the zone, on a fake clock.
class SupplyWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        Tables();
        ASSERT_TRUE(Boot([] {}));
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
        ItemController::instance().Init();
        InstallUnlimitSupply();
    }
    void TearDown() override {
        ClearTables();
        ZoneTest::TearDown();
    }
    // A start-up at that moment.
    static void StartAt(const char* moment) {
        ZoneTest::At(Stamp(moment));
        Supply().Init();
    }
};

}  // namespace Orvane::supply_testing
