#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/sdk_records.h"
#include "engine/host/desktop/desktop_host.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace {

// The game's SDK calls answered by the desktop host, as the desktop runner plays them.
class DesktopSdkTest : public eng::testing::AppFixture {
protected:
    void Start(eng::host::DesktopHostOptions::Ads ads = eng::host::DesktopHostOptions::Ads::Succeed) {
        auto options = eng::host::DesktopHostOptions::FromEnvironment();
        options.storePath.clear();
        options.ads = ads;
        eng::host::Install(eng::host::MakeDesktopHost(options));
        NimbetSDK::instance().Init();
        GameTrackEvent::Init();
    }
};

TEST_F(DesktopSdkTest, ARewardedAdPaysOnceAfterItPlayed) {
    Start();
    int paid = 0;
    NimbetSDK::instance().ShowReward("Ad_coins", [&] { ++paid; });
    AdvanceTime(3.0f);
    EXPECT_EQ(paid, 1);
}

TEST_F(DesktopSdkTest, AnAdClosedEarlyPaysNothingAndSaysSo) {
    Start(eng::host::DesktopHostOptions::Ads::CloseEarly);
    int paid = 0;
    std::vector<std::string> failures;
    NimbetSDK::instance().ShowReward(
        "Ad_coins", [&] { ++paid; }, [&](const std::string& e) { failures.push_back(e); });
    AdvanceTime(3.0f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failures, std::vector<std::string>{"closed"});
}

TEST_F(DesktopSdkTest, APurchaseComesBackAsOneSuccess) {
    Start();
    std::vector<int> codes;
    std::string product;
    Orvane::PubSubManager::instance().Register(
        Orvane::GameGlobalEventConfig::Pay_PayFinish, 3,
        Orvane::PayloadHandler(
            [&](const std::any& p) {
                const auto& call = std::any_cast<const EventCall&>(p);
                codes.push_back(call.code);
                if (call.code == 200) product = std::any_cast<const PayInfo&>(call.data).productId;
            },
            this, 1));
    NimbetSDK::instance().toPay("nail3d_pack_1001");
    AdvanceTime(3.0f);
    EXPECT_EQ(codes, std::vector<int>{200});
    EXPECT_EQ(product, "nail3d_pack_1001");
}

TEST_F(DesktopSdkTest, AnalyticsPayloadsAreLoggedOnOneLineEach) {
    Start();
    GameTrackEvent::TrackEvent("Level_start", TrackProperties{{"level_id", 3}, {"start_type", 1}});
    EXPECT_TRUE(Log().Contains(
        R"(desktop sdk: trackEvent2("Level_start", "{\n    "level_id": 3,\n    "start_type": 1\n}"))"));
}

}  // namespace
