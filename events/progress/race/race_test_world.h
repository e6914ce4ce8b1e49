#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "events/progress/race/race_args.h"
#include "events/progress/race/race_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/zone_test_fixture.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane::race_testing {

inline constexpr char kRules[] = R"({"game_racerule":[
  {"id":1,"Rate":25,"Duration1":40,"AddLevel1":[1,2],"Duration2":70,"AddLevel2":[0,1]},
  {"id":2,"Rate":50,"Duration1":45,"AddLevel1":[1,2],"Duration2":80,"AddLevel2":[0,1]},
  {"id":3,"Rate":50,"Duration1":30,"AddLevel1":[1,2],"Duration2":50,"AddLevel2":[1,1]},
  {"id":4,"Rate":75,"Duration1":25,"AddLevel1":[1,3],"Duration2":45,"AddLevel2":[1,2]}]})";

inline constexpr char kRewards[] = R"({"game_racereward":[
  {"id":1,"BoxId":6,"RewardType":[1,3],"RewardAmount":[300,2]},
  {"id":2,"BoxId":4,"RewardType":[1],"RewardAmount":[150]},
  {"id":3,"BoxId":1,"RewardType":[1],"RewardAmount":[80]}]})";

inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1}]})";
inline constexpr char kFakes[] = R"({"game_userfake":[{"id":1,"Name1":"Happy","Name2":"Panda"}]})";
inline constexpr char kSkins[] = R"({"game_skin":[{"id":7,"icon_path":"skin_7"}]})";

// Moments written with their own offset, so the answers do not lean on the zone code.
inline std::int64_t At(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }

// A race over small tables in a zone of the test's choosing, on a fake clock, with the
// feature unlocked from level 10 and the player at level 20.
class RaceWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        ZoneTest::At(Quenra::UI::Util::time_testing::kSundayMidnight);  // no race day
        using namespace GameConfig;
        ConfigData::game_racerule = BuildReader<Game_RaceRuleCfgReader>(kRules);
        ConfigData::game_racereward = BuildReader<Game_RaceRewardCfgReader>(kRewards);
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
        ConfigData::game_userfake = BuildReader<Game_UserFakeCfgReader>(kFakes);
        ConfigData::game_skin = BuildReader<Game_SkinCfgReader>(kSkins);
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::Race)] = 10;
        Player().level = 20;
        ItemController::instance().Init();
        SkinController::instance().Init();
        PubSubManager::instance().Register(GameGlobalEventConfig::EventID_Race_UserComplete, 4243,
                                           PayloadHandler([this](const std::any& p) {
                                               finishes.push_back(
                                                   std::any_cast<Module::Race::RaceUserCompleteArgs>(p).rank);
                                           }, this, 1));
    }
    void TearDown() override {
        using namespace GameConfig;
        ConfigData::game_racerule.reset();
        ConfigData::game_racereward.reset();
        ConfigData::game_itemprop.reset();
        ConfigData::game_userfake.reset();
        ConfigData::game_skin.reset();
        ZoneTest::TearDown();
    }

    static RaceController& Race() { return RaceController::instance(); }
    static RaceSaveData& Record() { return *DataSaveManager::instance().GetData<RaceSaveData>(); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static int Stars() { return ItemController::instance().GetItemCount(1); }
    // The moment given, then a lobby refresh.
    static void LobbyAt(const char* moment) {
        At(moment);
        Race().UpdateData();
    }
    static void At(const char* moment) { ZoneTest::At(race_testing::At(moment)); }
    // The player wins `n` levels; each booked win announces itself as the level flow does.
    void Win(int n) {
        for (int i = 0; i < n; ++i) {
            Player().level += 1;
            PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelWinEnd);
            StepFrames(1);
        }
    }
    // The four simulated racers, set by hand: levels passed, finished flags and ranks.
    static void Simulated(const std::vector<int>& passLevels, const std::vector<bool>& finished = {},
                          const std::vector<int>& ranks = {}) {
        auto& users = Record().raceUserInfos;
        for (std::size_t i = 0; i < passLevels.size(); ++i) {
            RaceUserInfo& u = users[i];
            u.passLevel = passLevels[i];
            u.durationMinute = 0;  // no further steps of their own
            if (i < finished.size()) u.isComplete = finished[i];
            if (i < ranks.size()) u.rank = ranks[i];
        }
    }

    std::vector<int> finishes;  // ranks of the player's finishes heard on the bus
};

}  // namespace Orvane::race_testing
