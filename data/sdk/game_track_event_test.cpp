/*
 * Checks the analytics path from GameTrackEvent down to the host by reading the calls a fake host
 * records. The fixture opens the real Android channel on that fake, so the assertions see the
 * method names and JSON text that leave the game. Game values come from small port classes
 * installed inside a test, which makes each expected number traceable to its source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/config/global_config.h"
#include "data/save/prefs_data_service.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/track_ports.h"
#include "engine/host/fake_host.h"
#include "engine/testing/app_fixture.h"

namespace {

using eng::host::FakeHost;
using Orvane::GameTrackEventConfig;

class GameTrackEventTest : public eng::testing::AppFixture {
protected:
    // The fake host goes in before NimbetSDK::Init, so the channel opened there talks to it. The
    // recorded calls are cleared last, so the tests count from zero whatever start-up sent.
    void SetUp() override {
        AppFixture::SetUp();
        host_ = &FakeHost::Install();
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
        host_->ClearCalls();
    }
    FakeHost* host_ = nullptr;
};

TEST_F(GameTrackEventTest, EachEventSendsTheSuperPropertiesFirstInTheirOrder) {
    Orvane::GlobalConfig::AppVersion() = "1.2.3";
    // Progress is the matched share in whole percent: 7 of 9 is 77.7, sent as 77 with the fraction
    // dropped.
    struct Level : Orvane::TrackedLevel {
        int TrackLevelId() const override { return 42; }
        int LevelType() const override { return 0; }
        int MatchObjNum() const override { return 7; }
        int MaxMatchObjNum() const override { return 9; }
    };
    struct Items : Orvane::TrackedItems {
        // Each count is ten times its id, so the expected text shows which id was read: coin 40 is
        // id 4, and prop01 to prop03 are ids 6, 7 and 8.
        std::optional<int> ItemCount(int id) const override { return id * 10; }
    };
    Orvane::DataPorts::Install<Orvane::TrackedLevel>(std::make_shared<Level>());
    Orvane::DataPorts::Install<Orvane::TrackedItems>(std::make_shared<Items>());

    GameTrackEvent::TrackEvent(
        GameTrackEventConfig::Coin_get,
        TrackProperties{{GameTrackEventConfig::num, 5},
                        {GameTrackEventConfig::change_reason, std::string("LevelWin")}});
    ASSERT_EQ(host_->Calls().size(), 2u);
    EXPECT_EQ(host_->Calls()[0].method, "setSuperProperties");
    // The whole text is compared, so key order and the four-space indent are part of the contract.
    EXPECT_EQ(std::get<std::string>(host_->Calls()[0].args[0]),
              "{\n"
              "    \"version\": \"1.2.3\",\n"
              "    \"ditch_name\": \"vorrim3d_GP\",\n"
              "    \"level\": 42,\n"
              "    \"winning_rank\": -1,\n"
              "    \"progress\": 77,\n"
              "    \"setting_quality\": 1,\n"
              "    \"event_id\": 0,\n"
              "    \"coin\": 40,\n"
              "    \"prop01\": 60,\n"
              "    \"prop02\": 70,\n"
              "    \"prop03\": 80,\n"
              "    \"level_pre_id\": \"\"\n"
              "}");
    EXPECT_EQ(host_->Calls()[1].method, "trackEvent2");
    EXPECT_EQ(std::get<std::string>(host_->Calls()[1].args[0]), "Coin_get");
    // Properties keep the order they were given in; sorted keys would put change_reason before
    // num.
    EXPECT_EQ(std::get<std::string>(host_->Calls()[1].args[1]),
              "{\n    \"num\": 5,\n    \"change_reason\": \"LevelWin\"\n}");
}

TEST_F(GameTrackEventTest, BeforeTheirSourcesExistTheSuperPropertiesFallBack) {
    // With 1 stored here setting_quality becomes 0, while the test above, which stores nothing,
    // gets 1.
    PrefsDataService::SetInt("PreferenceSet", 1);
    const TrackProperties props = GameTrackEvent::BuildSuperProperties();
    for (const char* key : {"level", "winning_rank", "event_id", "coin", "prop01", "prop02", "prop03"})
        EXPECT_EQ(std::get<int>(*props.Get(key)), -1) << key;
    // Progress falls back to 0, unlike the -1 of the other numbers.
    EXPECT_EQ(std::get<int>(*props.Get("progress")), 0);
    EXPECT_EQ(std::get<int>(*props.Get("setting_quality")), 0);
    EXPECT_EQ(std::get<std::string>(*props.Get("level_pre_id")), "");
}

TEST_F(GameTrackEventTest, PackImpressionsGoAsJsonTextAndNothingForNoPacks) {
    // An empty id list stops before the super properties too, so not a single call is recorded.
    GameTrackEvent::TrackEventPurchaseShow({}, "shop");
    EXPECT_TRUE(host_->Calls().empty());
    GameTrackEvent::TrackEventPurchaseShow({3001, 4002}, "shop");
    ASSERT_EQ(host_->Calls().size(), 2u);
    // The ids travel as a string inside the JSON, hence the escaped line breaks.
    EXPECT_EQ(std::get<std::string>(host_->Calls()[1].args[1]),
              "{\n    \"pack_id3\": \"[\\n    3001,\\n    4002\\n]\",\n    \"scene\": \"shop\"\n}");
}

TEST_F(GameTrackEventTest, TheDebugLineListsTheProperties) {
    GameTrackEvent::TrackEvent("Level_win", TrackProperties{{"level_id", 3}, {"time", 1.5f}});
    GameTrackEvent::TrackEvent("RandomGift");
    EXPECT_TRUE(Log().Contains("Analysis - onEvent - eventId:Level_win, level_id: 3,time: 1.5"));
    EXPECT_TRUE(Log().Contains("Analysis - onEvent - Track eventId:RandomGift"));
}

TEST(GameTrackEventConfigTest, LevelIdsHaveAtLeastThreeDigits) {
    // Padding counts digits without the sign, so -5 becomes -005, and longer ids such as 1234 are
    // not cut.
    EXPECT_EQ(GameTrackEventConfig::GetLevelID(0), "000");
    EXPECT_EQ(GameTrackEventConfig::GetLevelID(7), "007");
    EXPECT_EQ(GameTrackEventConfig::GetLevelID(42), "042");
    EXPECT_EQ(GameTrackEventConfig::GetLevelID(1234), "1234");
    EXPECT_EQ(GameTrackEventConfig::GetLevelID(-5), "-005");
}

}  // namespace
