/*
 * Sets up the world the rebate tests share: two rounds of boxes, one reward item, an unlocked
 * player and a tracker that records event names. Tests drive the controller through the bus, with
 * Bought and NewDay publishing the events it subscribes to in Init. They then read the outcome
 * from the controller, the save record, the star count or the recorded names.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/quiet_tracker.h"
#include "data/startup/system_unlock.h"
#include "events/seasonal/rebate/rebate_install.h"
#include "events/seasonal/rebate/recharge_rebate_controller.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/zone_test_fixture.h"

namespace Orvane::rebate_testing {

// Round 1: boxes after 1, 2, 3, 5 and 8 purchases; round 2: after 1, 2 and 3. Box n pays n × 10 stars.
inline constexpr char kRounds[] = R"({"game_rechargerebate":[
  {"id":1,"Round":1,"Level":1,"PayTime":1,"RewardType":[1],"RewardAmount":[10],"BoxId":1},
  {"id":2,"Round":1,"Level":2,"PayTime":2,"RewardType":[1],"RewardAmount":[20],"BoxId":4},
  {"id":3,"Round":1,"Level":3,"PayTime":3,"RewardType":[1],"RewardAmount":[30],"BoxId":6},
  {"id":4,"Round":1,"Level":4,"PayTime":5,"RewardType":[1],"RewardAmount":[40],"BoxId":6},
  {"id":5,"Round":1,"Level":5,"PayTime":8,"RewardType":[1],"RewardAmount":[50],"BoxId":6},
  {"id":6,"Round":2,"Level":1,"PayTime":1,"RewardType":[1],"RewardAmount":[60],"BoxId":1},
  {"id":7,"Round":2,"Level":2,"PayTime":2,"RewardType":[1],"RewardAmount":[70],"BoxId":4},
  {"id":8,"Round":2,"Level":3,"PayTime":3,"RewardType":[1],"RewardAmount":[80],"BoxId":6}]})";
// Item 1 is enough, as each box in kRounds pays reward type 1.
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1}]})";

inline RechargeRebateController& Rebate() { return RechargeRebateController::instance(); }
inline RechargeRebateSaveData& Record() { return *DataSaveManager::instance().GetData<RechargeRebateSaveData>(); }
inline int Stars() { return ItemController::instance().GetItemCount(1); }

// The analytics events' names, in the order sent.
class Recorder final : public QuietTracker {
public:
    // The vector is borrowed, not owned; it has to outlive any call to the tracker.
    explicit Recorder(std::vector<std::string>* out) : out_(out) {}
    void CallEvent(const std::string& name) override { out_->push_back(name); }
    // Properties are dropped, so tests can count events but not check what they carried.
    void CallEvent(const std::string& name, const TrackProperties&) override { out_->push_back(name); }

private:
    std::vector<std::string>* out_;
};

// A player at level 20 with the rebate unlocked and started.
class RebateWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        using namespace GameConfig;
        ConfigData::game_rechargerebate = BuildReader<Game_RechargeRebateCfgReader>(kRounds);
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
        // Unlock level 1 against player level 20 leaves the rebate unlocked. A test that wants it
        // locked raises this value, and the next SetUp puts it back to 1.
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::RechargeRebate)] = 1;
        ASSERT_TRUE(Boot([] {}));
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
        ItemController::instance().Init();
        GameTrackEvent::AddTracker(std::make_unique<Recorder>(&events));
        InstallRechargeRebate();
        // Init is called directly, so the controller's bus handlers are in place before a test
        // publishes anything.
        Rebate().Init();
    }
    void TearDown() override {
        // Both tables are globals and are released before the base fixture shuts down.
        GameConfig::ConfigData::game_rechargerebate.reset();
        GameConfig::ConfigData::game_itemprop.reset();
        ZoneTest::TearDown();
    }
    // Booked store purchases, as the purchase chain announces each.
    void Bought(int n) {
        // One event per purchase, because the controller adds exactly one for each event; n = 0
        // publishes nothing.
        for (int i = 0; i < n; ++i) {
            PubSubManager::instance().Publish(GameGlobalEventConfig::Shop_BuySuccess);
            StepFrames(1);
        }
    }
    // Only the event is sent and no clock is moved; the controller's handler reads no date, so
    // this is all it takes to start a new day.
    void NewDay() {
        PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_NewDaily);
        StepFrames(1);
    }
    // Counts exact matches since SetUp. The list is not cleared in between, so the numbers add up
    // over a whole test.
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name ? 1 : 0;
        return n;
    }

    std::vector<std::string> events;
};

}  // namespace Orvane::rebate_testing
