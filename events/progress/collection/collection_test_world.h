/*
 * Sets up a small world in which tests can run both collection events: config tables from inline
 * JSON, a fake clock and a player of sufficient level. SetUp fills the global table pointers
 * before the item and skin controllers start, and TearDown empties them again. The two event
 * controllers are left to the test, which first moves the clock with At, then calls their Init and
 * may edit the save records through PersonalRecord and RaceRecord.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "engine/assets/assets.h"
#include "engine/scene/game_object.h"
#include "engine/system/calendar.h"
#include "engine/template/template.h"
#include "events/progress/collection/collection_personal_controller.h"
#include "events/progress/collection/collection_race_controller.h"
#include "framework/time/zone_test_fixture.h"
#include "lobby/pages/skin_controller.h"

namespace Orvane::collection_testing {

// Rewards has one '#' box for each entry of Targets and BoxIds. Box 0 parses to 100 of item 1 and
// 1 of item 6, box 1 to 200 of item 1, box 2 to 1 of item 7, so a new target needs a box here as
// well.
inline constexpr char kThemes[] = R"({"game_collectionpersonal":[
  {"id":1,"Name_Language":20901,"Desc_Language":20902,"CollectTemplate":"Collect_note","IconPath":"collect_note",
   "Targets":[10,30,60],"Rewards":"#a|1,100|6,1#b|1,200#c|7,1","BoxIds":[1,4,6]},
  {"id":2,"Name_Language":20905,"Desc_Language":20902,"CollectTemplate":"Collect_cake","IconPath":"collect_cake",
   "Targets":[10,30,60],"Rewards":"#a|1,100|6,1#b|1,200#c|7,1","BoxIds":[1,4,6]}]})";

inline constexpr char kRaceThemes[] = R"({"game_collectionrace":[
  {"id":1,"CollectTemplate":"Collect_star","IconPath":"race_star"},
  {"id":2,"CollectTemplate":"Collect_balloon","IconPath":"race_balloon"}]})";

inline constexpr char kRules[] = R"({"game_collectionracerule":[
  {"id":1,"Rate":50,"BaseNum":[0,5],"AddNum":[1,1],"Duration":10},
  {"id":2,"Rate":30,"BaseNum":[3,10],"AddNum":[2,2],"Duration":0},
  {"id":3,"Rate":20,"BaseNum":[8,15],"AddNum":[3,3],"Duration":0}]})";

// RewardType and RewardAmount have the same length within a row: two entries in row 1, one in the
// others.
inline constexpr char kRaceRewards[] = R"({"game_collectionracereward":[
  {"id":1,"BoxId":6,"RewardType":[1,3],"RewardAmount":[500,3]},
  {"id":2,"BoxId":6,"RewardType":[1],"RewardAmount":[300]},
  {"id":3,"BoxId":4,"RewardType":[1],"RewardAmount":[200]},
  {"id":4,"BoxId":4,"RewardType":[1],"RewardAmount":[100]},
  {"id":5,"BoxId":1,"RewardType":[1],"RewardAmount":[30]}]})";

// Has rows for items 1, 6 and 7, the ones that the Rewards text of kThemes names; a new reward
// item there needs a row here.
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":6,"type":1},
  {"id":7,"type":1},{"id":1100,"type":3},{"id":1200,"type":3}]})";
inline constexpr char kFakes[] = R"({"game_userfake":[{"id":1,"Name1":"Happy","Name2":"Panda"}]})";
inline constexpr char kSkins[] = R"({"game_skin":[{"id":7,"icon_path":"skin_7"}]})";

// Moments written with their own offset, so the answers do not lean on the zone code.
inline std::int64_t At(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }
// Cuts the stamp to the minute, so two moments that differ by seconds alone compare equal as text.
inline std::string Local(std::int64_t stamp) { return eng::calendar::FormatLocal(stamp, "yyyy-MM-dd HH:mm"); }

// A template made into objects, or null (the failure reported).
inline eng::GameObject* BuildTemplate(const std::string& address) {
    // EXPECT is used because gtest's ASSERT macros need a void function. The caller therefore has
    // to check for null itself. A load that fails reports twice, once for the template and once
    // for the object, both with the same error text.
    std::string error;
    auto tmpl = std::dynamic_pointer_cast<eng::tmpl::Template>(eng::assets::LoadNow(address, &error));
    EXPECT_TRUE(tmpl) << address << ": " << error;
    eng::GameObject* made = tmpl ? tmpl->Instantiate(nullptr, &error) : nullptr;
    EXPECT_NE(made, nullptr) << address << ": " << error;
    return made;
}

// Replaces the global readers with fresh ones, so a test that changed a table does not affect the
// next.
inline void LoadTables() {
    using namespace GameConfig;
    ConfigData::game_collectionpersonal = BuildReader<Game_CollectionPersonalCfgReader>(kThemes);
    ConfigData::game_collectionrace = BuildReader<Game_CollectionRaceCfgReader>(kRaceThemes);
    ConfigData::game_collectionracerule = BuildReader<Game_CollectionRaceRuleCfgReader>(kRules);
    ConfigData::game_collectionracereward = BuildReader<Game_CollectionRaceRewardCfgReader>(kRaceRewards);
    ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
    ConfigData::game_userfake = BuildReader<Game_UserFakeCfgReader>(kFakes);
    ConfigData::game_skin = BuildReader<Game_SkinCfgReader>(kSkins);
    // Both events unlock at level 10, which the level 20 player of CollectionWorld has passed; a
    // test can lower the player below 10 to lock them.
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionPersonal)] = 10;
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::CollectionRace)] = 10;
}

inline void DropTables() {
    using namespace GameConfig;
    ConfigData::game_collectionpersonal.reset();
    ConfigData::game_collectionrace.reset();
    ConfigData::game_collectionracerule.reset();
    ConfigData::game_collectionracereward.reset();
    ConfigData::game_itemprop.reset();
    ConfigData::game_userfake.reset();
    ConfigData::game_skin.reset();
}

// Both events over small tables on a fake clock in a zone of the test's choosing, unlocked
// from level 10 with the player at level 20.
class CollectionWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    // The order matters: the base fixture comes first, then the clock, then the tables, so the
    // controllers start with a known time and filled tables.
    void SetUp() override {
        ZoneTest::SetUp();
        ZoneTest::At(Quenra::UI::Util::time_testing::kSundayMidnight);
        LoadTables();
        Player().level = 20;
        ItemController::instance().Init();
        SkinController::instance().Init();
    }
    // Runs in the reverse order of SetUp: the tables go while the base fixture is still in place.
    void TearDown() override {
        DropTables();
        ZoneTest::TearDown();
    }

    static CollectionPersonalController& Personal() { return CollectionPersonalController::instance(); }
    static CollectionRaceController& Race() { return CollectionRaceController::instance(); }
    // Hands out the stored record by reference, so an assignment in a test changes the record
    // itself and not a copy.
    static CollectionPersonalSaveData& PersonalRecord() {
        return *DataSaveManager::instance().GetData<CollectionPersonalSaveData>();
    }
    static CollectionRaceSaveData& RaceRecord() { return *DataSaveManager::instance().GetData<CollectionRaceSaveData>(); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static int Count(int item) { return ItemController::instance().GetItemCount(item); }
    // Inside the class this name hides both the base At and the namespace's At, so both calls are
    // qualified. A text that does not parse becomes stamp 0, and the clock is then set to 0.
    static void At(const char* moment) { ZoneTest::At(collection_testing::At(moment)); }
};

}  // namespace Orvane::collection_testing
