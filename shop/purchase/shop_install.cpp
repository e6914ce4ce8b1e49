#include "shop/purchase/shop_install.h"

#include <memory>

#include "data/config/data_ports.h"
#include "data/sdk/sdk_ports.h"
#include "data/startup/controller_inits.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/home/lobby_ports.h"
#include "shop/purchase/pay_controller.h"
#include "shop/purchase/shop_completions.h"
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

// The store's unacknowledged orders go into the shop's reconciliation.
struct ShopUnAckPurchases : SDK::UnAckPurchases {
    void OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& list) override {
        ShopController::instance().OnUnAckPurchaseListReceived(list);
    }
};

constexpr int kFirstFestivalHomePack = 15001;
constexpr int kLastFestivalHomePack = 15007;

}  // namespace

void InstallShop() {
    RegisterRewardComponents();
    ControllerInits::Claim("ShopController", [] { ShopController::instance().init(); });
    ControllerInits::Claim("PayController", [] { PayController::instance().init(); });
    LobbyPorts::Install<ShopQueries>(std::make_shared<LiveShopQueries>());
    DataPorts::Install<SDK::UnAckPurchases>(std::make_shared<ShopUnAckPurchases>());
    // home building sits below the shop, so the shop hands it its festival packs
    ShopCompletions::Register(kFirstFestivalHomePack, kLastFestivalHomePack,
                              [](const GameConfig::Game_ShopCfg& row, const std::string& token) {
                                  BuildHomeController::instance().BuyFinishResult(row, token);
                              });
}

}  // namespace Orvane
