#pragma once

#include <any>
#include <cstdint>
#include <memory>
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
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/time/zone_test_fixture.h"
#include "framework/widgets/red_point.h"

namespace Orvane::streak_testing {

// the charge gift (no limit, as shipped), the props it sells and the streak's fill item
inline constexpr char kShop[] = R"({"game_shop":[{"id":1001,"PayType":9000,"ShopType":[3],"Price":1.99,
  "RewardType":[3,6],"RewardAmount":[2,2],"IAPId":"nail3d_pack_1001","BoxId":1,"IsShowPage":1}]})";
// the run's reward: 300 stars and 2 cards
inline constexpr char kConst[] = R"({"game_const":[{"id":1,"streak_activity_awrd":[1,300,3,2]}]})";
inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1},{"id":6,"type":1},
  {"id":7,"type":1},{"id":12,"type":1}]})";

// Moments written with their own offset, so the answers do not lean on the zone code.
inline std::int64_t Stamp(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }

// Every analytics event by name with its properties.
class Recorder final : public ITracker {
public:
    explicit Recorder(std::vector<std::pair<std::string, TrackProperties>>* out) : out_(out) {}
    void Init() override {}
    void CallEvent(const std::string& name) override { out_->emplace_back(name, TrackProperties{}); }
    void CallEvent(const std::string& name, const TrackProperties& p) override { out_->emplace_back(name, p); }
    void SetSuperProperties(const TrackProperties&) override {}
    void UserEventAdd(const TrackProperties&) override {}
    void UserEventUnSet(const TrackProperties&) override {}
    void UserEventSetOnce(const TrackProperties&) override {}
    void UserEventSet(const TrackProperties&) override {}
    void OnAppStart() override {}
    void OnAppPause() override {}

private:
    std::vector<std::pair<std::string, TrackProperties>>* out_;
};

// A player at level 20 with both streak features unlocked from level 10, in a zone of the
// test's choosing, on a fake clock; the shop holds the charge gift.
class StreakWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        ZoneTest::At(Quenra::UI::Util::time_testing::kSundayMidnight);
        Tables();
        Player().level = 20;
        ItemController::instance().Init();
        GameTrackEvent::AddTracker(std::make_unique<Recorder>(&events));
    }
    void TearDown() override {
        using namespace GameConfig;
        ConfigData::game_shop.reset();
        ConfigData::game_itemprop.reset();
        ConfigData::game_const.reset();
        ZoneTest::TearDown();
    }
    static void Tables() {
        using namespace GameConfig;
        ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(kShop);
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
        ConfigData::game_const = BuildReader<Game_ConstCfgReader>(kConst);
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::WinningStreak)] = 10;
        TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::StreakActivity)] = 10;
    }

    static int Stars() { return ItemController::instance().GetItemCount(1); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static void At(const char* moment) { ZoneTest::At(Stamp(moment)); }
    template <typename... Payload>
    void Publish(const char* id, Payload&&... payload) {
        PubSubManager::instance().Publish(id, std::forward<Payload>(payload)...);
        StepFrames(1);
    }
    // The values of one analytics event's property, in the order sent.
    std::vector<int> Sent(const std::string& name, const std::string& key) const {
        std::vector<int> values;
        for (const auto& [event, props] : events) {
            if (event != name) continue;
            const TrackValue* v = props.Get(key);
            values.push_back(v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -1);
        }
        return values;
    }

    std::vector<std::pair<std::string, TrackProperties>> events;
};

}  // namespace Orvane::streak_testing
