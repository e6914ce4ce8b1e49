/*
 * Shows that installing the shop replaces the answers behind the lobby's and the level pages'
 * ports with ones that read the live shop. Both tests fill the save record, ask a port before
 * InstallShop, install, run the start-up step the shop claimed, and ask again.
 */
#include "shop/purchase/shop_install.h"

#include <gtest/gtest.h>

#include "data/startup/controller_inits.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/pages/shop_page_ports.h"
#include "shop/purchase/shop_test_world.h"

namespace Orvane {
namespace {

using namespace shop_testing;

using ShopInstallTest = ShopWorld;

TEST_F(ShopInstallTest, TheLobbyAsksTheShopOnceItIsInstalled) {
    const std::int64_t now = 1710054000;  // 2024-03-10 15:00 at UTC+8
    At(now);
    Subscribe(4001, now + 100);
    EXPECT_FALSE(LobbyPorts::Get<ShopQueries>().IsNotAD());
    InstallShop();
    ASSERT_TRUE(ControllerInits::Claimed("ShopController"));
    ControllerInits::Run("ShopController");
    EXPECT_TRUE(Log().Contains("[ShopController][init]"));
    // The port is fetched again, because InstallShop puts a new object behind it.
    auto& shop = LobbyPorts::Get<ShopQueries>();
    EXPECT_TRUE(shop.IsNotAD());
    EXPECT_EQ(shop.GetStarterGiftPackEndTimeStamp(), now + ShopController::kStarterWindowSeconds);
    // the offers wait for their pages
    EXPECT_FALSE(shop.IsShowStarterGiftPack());
    EXPECT_FALSE(shop.IsShowUpgradeGiftPack());
}

// The level pages read the same no-ads pack and payments as the lobby once the shop is in.
TEST_F(ShopInstallTest, TheLevelPagesAskTheShopOnceItIsInstalled) {
    const std::int64_t now = 1710054000;
    At(now);
    Subscribe(4001, now + 100);
    Record().total_pay_amount = 0.99f;
    const auto& pages = PuzzlePorts::Get<PurchaseQueries>();
    EXPECT_FALSE(pages.IsNotAD());
    EXPECT_FALSE(pages.HasPurchasedAnyItem());
    InstallShop();
    ControllerInits::Run("ShopController");
    const auto& live = PuzzlePorts::Get<PurchaseQueries>();
    EXPECT_TRUE(live.IsNotAD());
    EXPECT_TRUE(live.HasPurchasedAnyItem());
    // The live answer reads the record on every call, so clearing the amount shows at once,
    // without another install.
    Record().total_pay_amount = 0;
    EXPECT_FALSE(live.HasPurchasedAnyItem());
}

}  // namespace
}  // namespace Orvane
