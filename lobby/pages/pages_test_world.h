/*
 * Gives the lobby feature tests a small known world: short config tables, a player at level 20,
 * and recorders for the reward grant, the weekly tasks and the analytics. PagesFixture installs
 * them in SetUp through the ports and the tracker list, and a test then reads what was written
 * down in grant, tasks and events. TearDown drops the tables again, because they sit in static
 * config data that outlives a test.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/config/tesk_config.h"
#include "data/config/weekly_task_ports.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/quiet_tracker.h"
#include "data/startup/system_unlock.h"
#include "framework/time/timer_util.h"
#include "framework/time/zone_test_fixture.h"
#include "lobby/pages/pages_ports.h"

namespace Orvane::testing {

// Writes down what a claim granted and showed; grants into the inventory as the default does.
struct RecordingGrant : PagesRewardGrant {
    std::vector<std::vector<RewardInfo>> granted;
    std::vector<std::vector<RewardInfo>> shown;
    // Set to false to keep the reward page "open": Show then parks its callback in pendingClose,
    // and the test runs it when it wants the page closed, so it can look at the state in between.
    bool closeAtOnce = true;
    std::function<void()> pendingClose;
    void Grant(const std::vector<RewardInfo>& rewards, const std::string& scene) override {
        granted.push_back(rewards);
        // The base call still adds the items, so Coins() changes along with the record.
        PagesRewardGrant::Grant(rewards, scene);
    }
    void Show(const std::vector<RewardInfo>& rewards, int, const std::string&, std::function<void()> onClose) override {
        shown.push_back(rewards);
        if (closeAtOnce) {
            if (onClose) onClose();
        } else {
            pendingClose = std::move(onClose);
        }
    }
};

struct RecordingTasks : WeeklyTaskReports {
    std::vector<std::pair<int, int>> added;
    void AddTask(WeeklyTaskType type, int count, int /*itemId*/) override {
        // The item id is dropped; a report of type 2 with count 1 is kept as the pair (2, 1).
        added.emplace_back(static_cast<int>(type), count);
    }
};

// Analytics events by name with their properties' text.
class RecordingTracker final : public QuietTracker {
public:
    // The tracker does not own the vector, which has to outlive it; the tracker itself is handed
    // over to GameTrackEvent.
    explicit RecordingTracker(std::vector<std::string>* calls) : calls_(calls) {}
    void CallEvent(const std::string& name) override { calls_->push_back(name); }
    void CallEvent(const std::string& name, const TrackProperties& p) override {
        std::string text = name;
        // Of the properties only day_num is written out, so an event X with day_num 3 becomes "X
        // day_num=3".
        if (const TrackValue* day = p.Get("day_num")) text += " day_num=" + TrackProperties::ValueText(*day);
        calls_->push_back(text);
    }

private:
    std::vector<std::string>* calls_;
};

// Day n rewards item 1 x (10 n); day 7 also gives item 3 x 1.
inline const char kSignTable[] = R"({"game_dailysign": [
  {"id": 1, "day": 1, "RewardType": [1], "RewardAmount": [10]},
  {"id": 2, "day": 2, "RewardType": [1], "RewardAmount": [20]},
  {"id": 3, "day": 3, "RewardType": [1], "RewardAmount": [30]},
  {"id": 4, "day": 4, "RewardType": [1], "RewardAmount": [40]},
  {"id": 5, "day": 5, "RewardType": [1], "RewardAmount": [50]},
  {"id": 6, "day": 6, "RewardType": [1], "RewardAmount": [60]},
  {"id": 7, "day": 7, "RewardType": [1, 3], "RewardAmount": [70, 1]}]})";

// Just the two items that the sign-in table pays out.
inline const char kItemTable[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1}]})";

// The scale texts mix plain decimals with empty texts, a decimal comma and a letter. ProfileTest
// expects 0.9 and 1.25 from the plain ones and falls back to 1 for "1,5".
inline const char kSkinTable[] = R"({"game_skin": [
  {"id": 1, "unlock_type": 0, "unlock_param": 0, "icon_path": "skin_head_1", "scale": "", "unlock_desc_languageid": 20601},
  {"id": 2, "unlock_type": 0, "unlock_param": 10, "icon_path": "skin_head_2", "scale": "0.9", "unlock_desc_languageid": 20602},
  {"id": 3, "unlock_type": 1, "unlock_param": 0, "icon_path": "skin_head_3", "scale": "1,5", "unlock_desc_languageid": 20603},
  {"id": 4, "unlock_type": 0, "unlock_param": 11, "icon_path": "skin_head_4", "scale": "1.25", "unlock_desc_languageid": 20604},
  {"id": 5, "unlock_type": 2, "unlock_param": 0, "icon_path": "skin_head_5", "scale": "x", "unlock_desc_languageid": 20605},
  {"id": 6, "unlock_type": 0, "unlock_param": 3, "icon_path": "skin_head_6", "scale": "", "unlock_desc_languageid": 20606},
  {"id": 7, "unlock_type": 2, "unlock_param": 0, "icon_path": "skin_head_7", "scale": "", "unlock_desc_languageid": 20607}]})";

// Areas 2 and 3 share the rate 2500, which makes a tie; the five rates add up to 10000.
inline const char kRankingTable[] = R"({"game_ranking": [
  {"id": 1, "name": "A", "language_id": 20701, "rate": 3000},
  {"id": 2, "name": "B", "language_id": 20702, "rate": 2500},
  {"id": 3, "name": "C", "language_id": 20703, "rate": 2500},
  {"id": 4, "name": "D", "language_id": 20704, "rate": 1500},
  {"id": 5, "name": "E", "language_id": 20705, "rate": 500}]})";

// Two rows are enough for four joined names, as either first half can meet either second half.
inline const char kFakeNames[] = R"({"game_userfake": [
  {"id": 1, "Name1": "Happy", "Name2": "Panda"}, {"id": 2, "Name1": "Lucky", "Name2": "Otter"}]})";

// A player past every unlock in UTC+8 on a fake clock, with the tables of the small
// lobby features loaded; the grant and the weekly tasks are recorded.
class PagesFixture : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        using namespace GameConfig;
        ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItemTable);
        ConfigData::game_dailysign = BuildReader<Game_DailySignCfgReader>(kSignTable);
        ConfigData::game_skin = BuildReader<Game_SkinCfgReader>(kSkinTable);
        ConfigData::game_ranking = BuildReader<Game_RankingCfgReader>(kRankingTable);
        ConfigData::game_userfake = BuildReader<Game_UserFakeCfgReader>(kFakeNames);
        ItemController::instance().Init();
        Player().level = 20;
        // New recorders on every SetUp, so entries from an earlier case don't carry over.
        grant = std::make_shared<RecordingGrant>();
        tasks = std::make_shared<RecordingTasks>();
        LobbyPorts::Install<PagesRewardGrant>(grant);
        DataPorts::Install<WeeklyTaskReports>(tasks);
        GameTrackEvent::AddTracker(std::make_unique<RecordingTracker>(&events));
    }
    void TearDown() override {
        using namespace GameConfig;
        ConfigData::game_itemprop.reset();
        ConfigData::game_dailysign.reset();
        ConfigData::game_skin.reset();
        ConfigData::game_ranking.reset();
        ConfigData::game_userfake.reset();
        ZoneTest::TearDown();
    }
    // A clean world between the cases of a table.
    void Fresh() {
        // Both calls are virtual, so a derived fixture's own TearDown and SetUp run too. The
        // events are cleared in between, which also drops any sent during the teardown.
        TearDown();
        events.clear();
        SetUp();
    }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static int Coins() { return ItemController::instance().GetItemCount(1); }

    std::shared_ptr<RecordingGrant> grant;
    std::shared_ptr<RecordingTasks> tasks;
    std::vector<std::string> events;
};

}  // namespace Orvane::testing
