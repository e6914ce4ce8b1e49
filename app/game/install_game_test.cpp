/*
 * Checks that one InstallGame call claims the listed controllers without a double claim, that the
 * teardown lets it run again, and that the widgets' tab port follows the lobby's tab.
 */
#include "app/game/install_game.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/startup/controller_inits.h"
#include "engine/core/teardown.h"
#include "engine/testing/app_fixture.h"
#include "framework/widgets/widget_ports.h"
#include "lobby/home/ui_lobby_page.h"

namespace Orvane {
namespace {

class InstallGameTest : public eng::testing::AppFixture {};

TEST_F(InstallGameTest, ClaimsTheLandedControllersOnce) {
    InstallGame();
    const auto open = ControllerInits::Unclaimed();
    for (const char* landed : {"LevelController", "GuideController", "ShopController", "CollectController",
                               "RankingController", "SkinController", "ProfileController", "DailySiginController",
                               "PassController"}) {
        EXPECT_TRUE(ControllerInits::Claimed(landed)) << landed;
        // The claimed names and the open list are asked separately, so a name that is claimed yet
        // still listed as open fails here.
        EXPECT_EQ(std::find(open.begin(), open.end(), landed), open.end()) << landed;
    }
    EXPECT_FALSE(Log().Contains("claimed twice"));
}

TEST_F(InstallGameTest, RunsAgainAfterTheTeardown) {
    InstallGame();
    eng::teardown::RunAll();
    InstallGame();
    EXPECT_TRUE(ControllerInits::Claimed("LevelController"));
    EXPECT_FALSE(Log().Contains("claimed twice"));
}

// The currency bars open the shop unless the lobby already shows its shop tab.
TEST_F(InstallGameTest, TheWidgetsReadTheLobbysTab) {
    InstallGame();
    for (int tab : {0, 1, 2}) {
        // CurTabIndex gives a reference, so the test writes the tab directly. With the install
        // done before the loop, the port must read the tab on each call.
        UILobbyPage::CurTabIndex() = tab;
        EXPECT_EQ(WidgetPorts::Get<LobbyTabs>().CurrentTabIndex(), tab);
    }
}

}  // namespace
}  // namespace Orvane
