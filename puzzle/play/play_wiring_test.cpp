#include "puzzle/play/play_wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/testing/app_fixture.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/pages/game_page_services.h"

namespace Orvane {
namespace {

class PlayWiringTest : public eng::testing::AppFixture {};

// The level flow hides the banner at a revive offer and at a win; a banner answer still
// on its way must not lay the game page's bar out for a banner that is gone.
TEST_F(PlayWiringTest, AHideByTheLevelFlowOutdatesABannerAnswerStillOnItsWay) {
    InstallPuzzlePlay();
    int hides = 0, shown = 0;
    std::function<void()> answer;
    PageServices().showBanner = [&answer](std::function<void()> ok, std::function<void(std::string)>) {
        answer = std::move(ok);
    };
    PageServices().hideBanner = [&hides] { ++hides; };
    page_seam::ShowBanner([&shown] { ++shown; }, nullptr);
    ASSERT_TRUE(answer);
    ASSERT_TRUE(LevelController::Services().hideBanner);
    LevelController::Services().hideBanner();
    answer();
    EXPECT_EQ(hides, 1) << "the flow's hide still reaches the banner";
    EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace Orvane
