/*
 * Checks the installed pass from the outside: wins are announced through the level feed, purchases
 * through the shop completions, and the results are read from the lobby and shop ports and from
 * the controller's record.
 */
#include <gtest/gtest.h>

#include "data/startup/controller_inits.h"
#include "events/progress/pass/pass_install.h"
#include "events/progress/pass/pass_test_world.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/level/level_win_feeds.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

using namespace pass_testing;

class PassInstallTest : public PassWorld {
protected:
    void SetUp() override {
        PassWorld::SetUp();
        InstallPass();
        // InstallPass only claims the start-up step; running it here registers the completions and
        // initialises the controller.
        ControllerInits::Run("PassController");
    }
    static const ShopPassQueries& Sales() { return ShopPorts::Get<ShopPassQueries>(); }
};

TEST_F(PassInstallTest, ANormalWinStartsTheFirstCycleAndBringsItsPoint) {
    LevelWinFeeds::Announce(20);
    EXPECT_EQ(Pass().GetCurrentPassState(), ::PassState::Activated);
    EXPECT_EQ(LobbyPorts::Get<PassQueries>().StagingProgress(), 1);
    LevelWinFeeds::Announce(21);
    EXPECT_EQ(Record().StagingProgress(), 2);
    // Each win adds to both the staged and the bank count, so two wins give 2 and 2.
    EXPECT_EQ(Record().BankProgress(), 2);
}

TEST_F(PassInstallTest, TheShopOffersThePassOnlyWhileACycleRunsAndNoPassIsOwned) {
    EXPECT_FALSE(Sales().IsHasNotBuyPass()) << "before the first cycle";
    LevelWinFeeds::Announce(20);
    EXPECT_TRUE(Sales().IsHasNotBuyPass());
    EXPECT_TRUE(Sales().IsPassShopId(10003));
    // Completes the order directly, without the store, so the grant under test is the registered
    // handler's.
    ShopCompletions::Complete(ShopRow(10001), "token");
    EXPECT_FALSE(Sales().IsHasNotBuyPass());
    EXPECT_TRUE(LobbyPorts::Get<PassQueries>().IsByPassAndActivatePass());
    EXPECT_EQ(Held(1), 300) << "the completion grants the theme's pass rewards";
}

}  // namespace
}  // namespace Orvane
