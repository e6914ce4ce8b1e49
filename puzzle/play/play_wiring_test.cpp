#include "puzzle/play/play_wiring.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "data/sdk/nimbet_sdk.h"
#include "engine/host/fake_host.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_page_vo.h"

namespace Orvane {
namespace {

class PlayWiringTest : public eng::testing::AppFixture {};

// The level flow hides the banner at a revive offer and at a win; a banner answer still
// on its way must not lay the game page's bar out for a banner that is gone.
TEST_F(PlayWiringTest, AHideByTheLevelFlowOutdatesABannerAnswerStillOnItsWay) {
    InstallPuzzlePlay();
    auto& host = eng::host::FakeHost::Install();
    NimbetSDK::instance().Init();
    LevelController::instance().Init();
    int shown = 0;
    NimbetSDK::instance().ShowBanner([&shown] { ++shown; }, nullptr);
    host.ClearCalls();
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_LevelRevive,
                                      std::vector<std::any>{ReviveType::ClearNail, FailType::Fail});
    StepFrames(2);
    host.Inject("NimbetSDKCallBack", "onBannerShow");
    StepFrames(2);
    int hides = 0;
    for (const auto& call : host.Calls()) hides += call.method == "hideBanner";
    EXPECT_EQ(hides, 1) << "the flow's hide still reaches the banner";
    EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace Orvane
