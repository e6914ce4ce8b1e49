#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/system_unlock.h"
#include "engine/async/task.h"
#include "engine/async/waits.h"
#include "engine/system/calendar.h"
#include "engine/system/clock.h"
#include "events/progress/pass/pass_controller.h"
#include "events/progress/pass/pass_track_anims.h"
#include "framework/time/timer_util.h"
#include "framework/time/zone_test_fixture.h"

namespace Orvane::pass_testing {

// Theme 1: levels 0 to 4 of 0, 3, 4, 2 and 2 points; theme 2: levels 0 to 2 of 0, 2 and 2.
// Free rewards are stars (item 1), paid ones cards (item 3), so each track shows apart.
inline constexpr char kPass[] = R"({"game_pass":[
  {"id":1,"ThemeId":1,"Level":0,"Rate":0,"NRewardType":[1],"NRewardAmount":[5],"GRewardType":[3],"GRewardAmount":[1]},
  {"id":2,"ThemeId":1,"Level":1,"Rate":3,"NRewardType":[1],"NRewardAmount":[10],"GRewardType":[3],"GRewardAmount":[2]},
  {"id":3,"ThemeId":1,"Level":2,"Rate":4,"NRewardType":[1,3],"NRewardAmount":[20,1],"GRewardType":[3],"GRewardAmount":[3]},
  {"id":4,"ThemeId":1,"Level":3,"Rate":2,"NRewardType":[1],"NRewardAmount":[30],"GRewardType":[3],"GRewardAmount":[4]},
  {"id":8,"ThemeId":1,"Level":4,"Rate":2,"NRewardType":[1],"NRewardAmount":[40],"GRewardType":[3],"GRewardAmount":[5]},
  {"id":5,"ThemeId":2,"Level":0,"Rate":0,"NRewardType":[1],"NRewardAmount":[7],"GRewardType":[3],"GRewardAmount":[1]},
  {"id":6,"ThemeId":2,"Level":1,"Rate":2,"NRewardType":[1],"NRewardAmount":[8],"GRewardType":[3],"GRewardAmount":[1]},
  {"id":7,"ThemeId":2,"Level":2,"Rate":2,"NRewardType":[1],"NRewardAmount":[9],"GRewardType":[3],"GRewardAmount":[1]}]})";

inline constexpr char kPassShop[] = R"({"game_passshop":[
  {"id":1,"Theme":1,"ShopId":10001,"RewardType":[1],"RewardAmount":[300]},
  {"id":2,"Theme":1,"ShopId":10002,"RewardType":[1,3],"RewardAmount":[800,3]},
  {"id":3,"Theme":1,"ShopId":10003,"RewardType":[1],"RewardAmount":[500]},
  {"id":4,"Theme":2,"ShopId":10001,"RewardType":[1],"RewardAmount":[301]},
  {"id":5,"Theme":2,"ShopId":10002,"RewardType":[1],"RewardAmount":[801]},
  {"id":6,"Theme":2,"ShopId":10003,"RewardType":[1],"RewardAmount":[501]}]})";

// The bank pays 50 gems (item 2) for every full 10 points.
inline constexpr char kConst[] = R"({"game_const":[{"id":1,"pass_last_info":[2,10,50]}]})";

inline constexpr char kShop[] = R"({"game_shop":[
  {"id":10001,"PayType":9000,"ShopType":[1],"Price":4.99,"IAPId":"p10001","IsNotUseReawrd":1,"BoxId":2},
  {"id":10002,"PayType":9000,"ShopType":[1],"Price":9.99,"IAPId":"p10002","IsNotUseReawrd":1,"BoxId":2},
  {"id":10003,"PayType":9000,"ShopType":[1],"Price":5.99,"IAPId":"p10003","IsNotUseReawrd":1,"BoxId":2}]})";

inline constexpr char kItems[] = R"({"game_itemprop":[{"id":1,"type":1},{"id":2,"type":1},{"id":3,"type":1}]})";

inline constexpr std::int64_t kDay = 86400;
inline constexpr std::int64_t kHour = 3600;
// Thursday 2026-01-01 00:00 UTC.
inline constexpr std::int64_t kNewYear = 1767225600;

// A moment written with its own offset, so the answers do not lean on the zone code.
inline std::int64_t At(const char* text) { return eng::calendar::ParseStamp(text).value_or(0); }

inline void LoadTables() {
    using namespace GameConfig;
    ConfigData::game_pass = BuildReader<Game_PassCfgReader>(kPass);
    ConfigData::game_passshop = BuildReader<Game_PassShopCfgReader>(kPassShop);
    ConfigData::game_const = BuildReader<Game_ConstCfgReader>(kConst);
    ConfigData::game_shop = BuildReader<Game_ShopCfgReader>(kShop);
    ConfigData::game_itemprop = BuildReader<Game_ItemPropCfgReader>(kItems);
    TeskConfig::data().SYSTEM_LEVEL[static_cast<int>(SystemUnlockType::Pass)] = 5;
}

inline void DropTables() {
    using namespace GameConfig;
    ConfigData::game_pass.reset();
    ConfigData::game_passshop.reset();
    ConfigData::game_const.reset();
    ConfigData::game_shop.reset();
    ConfigData::game_itemprop.reset();
}

// The track page's animations, each taking `seconds` of frames, noted in order.
class FakeTrack final : public PassTrackAnims {
public:
    explicit FakeTrack(float seconds = 0.5f) : seconds_(seconds) {}
    void OnAnimPlay(bool isOnplay) override { steps.push_back(isOnplay ? "mask on" : "mask off"); }
    eng::Task<> PlayAddProgressAnim(const ::PassProgress& progress, int rate) override {
        steps.push_back("add " + std::to_string(progress.Level) + "+" + std::to_string(rate));
        co_await eng::Delay(seconds_);
    }
    eng::Task<> PlayUpgrateAnim(int level, int maxLevel) override {
        steps.push_back("up " + std::to_string(level) + "/" + std::to_string(maxLevel));
        co_await eng::Delay(seconds_);
    }
    eng::Task<> ScrollDownOrUp() override {
        steps.push_back("scroll");
        co_await eng::Delay(seconds_);
    }
    std::vector<std::string> steps;

private:
    float seconds_;
};

// A pass over small tables, on a fake server clock in a zone of the test's choosing, with
// the feature unlocked from level 5 and the player at level 20. Pages open into `opened`.
class PassWorld : public Quenra::UI::Util::time_testing::ZoneTest {
protected:
    struct Opened {
        std::string name;
        std::any data;
    };

    void SetUp() override {
        ZoneTest::SetUp();
        ServerAt(kNewYear);
        LoadTables();
        Player().level = 20;
        ItemController::instance().Init();
        if (!CapturePages()) return;
        Pass().openPage = [this](const std::string& name, std::any data, std::function<void()> ac) {
            opened.push_back({name, std::move(data)});
            if (ac) ac();
        };
    }
    void TearDown() override {
        DropTables();
        ZoneTest::TearDown();
    }

    // Pages open into `opened` unless a test shows them through the page manager.
    virtual bool CapturePages() const { return true; }
    static PassController& Pass() { return PassController::instance(); }
    static PassData& Record() { return *DataSaveManager::instance().GetData<PassData>(); }
    static PlayerSaveData& Player() { return *DataSaveManager::instance().GetData<PlayerSaveData>(); }
    static int Held(int item) { return ItemController::instance().GetItemCount(item); }
    // The server's answer: its time, on the device clock as well.
    static void ServerAt(std::int64_t stamp) {
        ZoneTest::At(stamp);
        Quenra::UI::Util::TimerUtil::SetServerTimeStamp(stamp);
    }
    // Time passing with the game running: both clocks move, then the monitor's second ticks.
    void Elapse(std::int64_t seconds) {
        eng::clock::AdvanceFakeSeconds(static_cast<double>(seconds));
        StepFrames(65);
    }
    // A level won as the level flow books it.
    static void Win(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (Pass().IsCanActivatePass()) Pass().ActivatePassEvent();
            Pass().AddStagingProgress(1);
        }
    }
    static bool Has(const std::vector<Opened>& pages, const std::string& name) {
        for (const Opened& o : pages)
            if (o.name == name) return true;
        return false;
    }
    static GameConfig::Game_ShopCfg& ShopRow(int id) { return *GameConfig::ConfigData::game_shop->GetById(id); }
    // Applies the staged points and lets the animations run out.
    void Apply(FakeTrack& track) {
        auto task = Pass().CostStagintProgress(track);
        StepUntil([] { return !PassController::instance().IsCosting(); }, 2000);
    }

    std::vector<Opened> opened;
};

}  // namespace Orvane::pass_testing
