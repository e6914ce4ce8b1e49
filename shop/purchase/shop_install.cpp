#include "shop/purchase/shop_install.h"

#include <memory>

#include "data/startup/controller_inits.h"
#include "lobby/home/lobby_ports.h"
#include "puzzle/pages/shop_page_ports.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/rewards_registration.h"

namespace Orvane {
namespace {

// What the lobby asks of the shop. The starter and upgrade offers stay closed until their
// offer pages exist: a pop-up step that opened a missing page would hold the lobby's chain.
struct LiveShopQueries : ShopQueries {
    bool IsNotAD() const override { return ShopController::instance().IsNotAD(); }
    std::int64_t GetStarterGiftPackEndTimeStamp() override {
        return ShopController::instance().GetStarterGiftPackEndTimeStamp();
    }
    void ResetStarterGiftPackEndTimeStamp() override { ShopController::instance().ResetStarterGiftPackEndTimeStamp(); }
};

// What the level pages ask of the shop.
struct LivePurchaseQueries : PurchaseQueries {
    bool IsNotAD() const override { return ShopController::instance().IsNotAD(); }
    bool HasPurchasedAnyItem() const override { return ShopController::instance().HasPurchasedAnyItem(); }
};

}  // namespace

void InstallShop() {
    RegisterRewardComponents();
    ControllerInits::Claim("ShopController", [] { ShopController::instance().init(); });
    LobbyPorts::Install<ShopQueries>(std::make_shared<LiveShopQueries>());
    PuzzlePorts::Install<PurchaseQueries>(std::make_shared<LivePurchaseQueries>());
}

}  // namespace Orvane
