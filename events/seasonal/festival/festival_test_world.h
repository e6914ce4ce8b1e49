/*
 * Builds the world the festival tests play in: a small set of config tables, a player, a fake
 * clock and the installed controllers. SetUp installs the festival but does not initialise it, so
 * a test first calls StartAt with a moment and a festival kind, then MoveTo to let the clock run
 * on. The helpers outside the fixture shorten access to the controller and its record and turn
 * cells into comparable ids.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/config/tesk_config.h"
#include "data/homebuild/home_build_save_link.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "engine/core/civil_time.h"
#include "events/seasonal/festival/festival_controller.h"
#include "events/seasonal/festival/festival_install.h"
#include "framework/time/zone_test_fixture.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane::festival_testing {

// Christmas: a five-row group (101-105, skin item 501 and home 10001) and a one-row group
// (111, home 10002). Valentine: 201 (home 10003). Always on: a two-row group (1, 2).
// Shop row n sells for n - 15000 (15001 costs 1).
inline constexpr char kFestival[] = R"({"game_festivalshop":[
  {"id":1,"FestivalType":0,"Round":9,"ShopId":16001,"RewardInfo":[503,0],"RewardType":[4],"RewardAmount":[50]},
  {"id":2,"FestivalType":0,"Round":9,"ShopId":16002,"RewardInfo":[503,0],"RewardType":[4],"RewardAmount":[90]},
  {"id":101,"FestivalType":1,"Round":1,"ShopId":15001,"RewardInfo":[501,10001],"RewardType":[501,10001],"RewardAmount":[1,1]},
  {"id":102,"FestivalType":1,"Round":1,"ShopId":15002,"RewardInfo":[501,10001],"RewardType":[501],"RewardAmount":[1]},
  {"id":103,"FestivalType":1,"Round":1,"ShopId":15003,"RewardInfo":[501,10001],"RewardType":[10001],"RewardAmount":[1]},
  {"id":104,"FestivalType":1,"Round":1,"ShopId":15004,"RewardInfo":[501,10001],"RewardType":[4],"RewardAmount":[10]},
  {"id":105,"FestivalType":1,"Round":1,"ShopId":15005,"RewardInfo":[501,10001],"RewardType":[4],"RewardAmount":[20]},
  {"id":111,"FestivalType":1,"Round":2,"ShopId":15006,"RewardInfo":[502,10002],"RewardType":[10002],"RewardAmount":[1]},
  {"id":201,"FestivalType":2,"Round":3,"ShopId":15007,"RewardInfo":[502,10003],"RewardType":[10003],"RewardAmount":[1]}]})";

// Generates the shop table from the ids used in kFestival, so both lists have to be kept in step.
// Id 15003 becomes price 3 and `p15003`; 16001 becomes price 1001, and with an id from 16000 up it
// gets `IsNotUseReawrd` 0 instead of 1.
inline std::string ShopRows() {
    std::string json = R"({"game_shop":[)";
    for (int id : {15001, 15002, 15003, 15004, 15005, 15006, 15007, 16001, 16002}) {
        // The comma is left out for 15001 alone, so that id has to stay first in the list or the
        // JSON breaks.
        json += (id == 15001 ? "" : ",") + std::string(R"({"id":)") + std::to_string(id) +
                R"(,"PayType":9000,"ShopType":[3],"Price":)" + std::to_string(id - 15000) + R"(,"IAPId":"p)" +
                std::to_string(id) + R"(","BoxId":1,"IsNotUseReawrd":)" + (id < 16000 ? "1" : "0") +
                R"(,"RewardType":[4],"RewardAmount":[5]})";
    }
    return json + "]}";
}

// Items 501 to 503 are the first numbers in the packs' `RewardInfo`; 10001 to 10003 are the second
// ones and appear again as groups in kHomes.
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":4,"type":1},
  {"id":501,"type":5,"param":"31"},{"id":502,"type":5,"param":"32"},{"id":503,"type":5,"param":"33"},
  {"id":10001,"type":1},{"id":10002,"type":1},{"id":10003,"type":1}]})";

inline constexpr char kHomes[] = R"({"game_build":[
  {"id":1,"group":1,"buildId":0},
  {"id":20,"group":10001,"buildId":0,"buildType":1},
  {"id":30,"group":10002,"buildId":0,"buildType":1},
  {"id":40,"group":10003,"buildId":0,"buildType":1}]})";

// Unix seconds of a UTC wall-clock reading.
inline std::int64_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return eng::civil::SecondsSinceEpoch(eng::CivilTime{y, mo, d, h, mi, s, 0});
}

// Replaces the four tables as a whole, so a test may call it again to get back to the known rows.
inline void Tables() {
    using namespace GameConfig;
    ConfigData::game_festivalshop = BuildReader<Game_FestivalShopCfgReader>(kFestival);
    ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(ShopRows());
    ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
    ConfigData::game_build = BuildReader<Game_BuildCfgReader>(kHomes);
    // Level 1 is enough for the festival shop, and the fixture's player stands at 20; a test of
    // the lock has to change one of the two.
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::ChrismasShop)] = 1;
}

inline void ClearTables() {
    using namespace GameConfig;
    ConfigData::game_festivalshop.reset();
    ConfigData::game_shop.reset();
    ConfigData::game_itemprop.reset();
    ConfigData::game_build.reset();
}

inline FestivalController& Festival() { return FestivalController::instance(); }
// Fetched on each call, so no pointer is held across a restart of the save data.
inline ChristmasData& Record() { return *DataSaveManager::instance().GetData<ChristmasData>(); }

// Packs a cell into one number: 101 is on sale, -101 sold out, 0 a placeholder. This works because
// the ids in kFestival start at 1.
inline std::vector<int> Ids(const std::vector<FestivalItemData>& cells) {
    std::vector<int> ids;
    for (const auto& c : cells) ids.push_back(c.festivalShopCfg ? c.festivalShopCfg->id * (c.isSoldOut ? -1 : 1) : 0);
    return ids;
}

// A player at level 20 with the festival installed, in UTC+8 unless a test moves the zone,
// on a fake clock; the window is the shipped default, 2024-12-02 to 2025-01-12 UTC.
class FestivalWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        // The tables go in ahead of Boot, and the player's level after it, when the save data it
        // is written to has been brought up.
        Tables();
        // A failed boot ends SetUp here, and GoogleTest then skips the test body.
        ASSERT_TRUE(Boot([] {}));
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
        ItemController::instance().Init();
        GameConfig::InstallHomeBuildSaveLink();
        BuildHomeController::instance().Init();
        InstallFestival();
    }
    void TearDown() override {
        // The tables go before the base fixture is taken down, the reverse of SetUp.
        ClearTables();
        ZoneTest::TearDown();
    }
    // A start-up at that moment with that festival kind (1 Christmas, 2 Valentine).
    static void StartAt(std::int64_t moment, int kind = 1, int active = 1) {
        // The setting holds the switch first and the kind second, the other way round from the
        // parameters: StartAt(m, 2) stores {1, 2} and StartAt(m, 1, 0) stores {0, 1}. Setting and
        // clock come before Init, so the controller starts from them.
        TeskConfig::data().FESTIVAL = {active, kind};
        ZoneTest::At(moment);
        Festival().Init();
    }
    // The clock moves to `moment` and the controller's next look at it passes.
    void MoveTo(std::int64_t moment) {
        // The clock jumps first and the time runs afterwards, so the controller's look happens at
        // the new moment and not at the old one.
        ZoneTest::At(moment);
        AdvanceTime(1.1f);
    }
    // Well inside the default window; in UTC+8 it is 20:00 on the same date, so the local and the
    // UTC day agree.
    static std::int64_t Christmas() { return Utc(2024, 12, 20, 12); }
};

}  // namespace Orvane::festival_testing
