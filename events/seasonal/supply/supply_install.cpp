/*
 * Connects the supply controller to start-up, the lobby and the shop. The lobby reaches the
 * controller only through the UnlimitSupplyQueries interface, whose implementation here forwards
 * each call and keeps no state. The shop calls back with a bought row for ids from kFirstShopId to
 * kLastShopId.
 */
#include "events/seasonal/supply/supply_install.h"

#include <memory>
#include <string>

#include "data/startup/controller_inits.h"
#include "events/seasonal/supply/unlimit_supply_controller.h"
#include "events/seasonal/supply/unlimit_supply_page.h"
#include "lobby/home/lobby_ports.h"
#include "shop/purchase/shop_completions.h"

namespace Orvane {
namespace {

UnlimitSupplyController& U() { return UnlimitSupplyController::instance(); }

class LiveSupplyLobby final : public UnlimitSupplyQueries {
public:
    bool IsShowUnlimitSupplyEnter() const override { return U().IsShowUnlimitSupplyEnter(); }
    std::int64_t ActEndTimeStamp() const override { return U().ActEndTimeStamp(); }
    void OpenUnlimitSupplyPage() override { U().OpenUnlimitSupplyPage(); }
};

}  // namespace

void RegisterSupplyComponents() { RegisterSupplyPageComponents(); }

void InstallUnlimitSupply() {
    // The page class is registered ahead of Init, because Init subscribes to the message that
    // opens the page.
    ControllerInits::Claim("UnlimitSupplyController", [] {
        RegisterSupplyComponents();
        U().Init();
    });
    LobbyPorts::Install<UnlimitSupplyQueries>(std::make_shared<LiveSupplyLobby>());
    // a paid step is granted and the chain moved in the purchase's own commit
    ShopCompletions::Register(UnlimitSupplyController::kFirstShopId, UnlimitSupplyController::kLastShopId,
                              [](const GameConfig::Game_ShopCfg& row, const std::string&) { U().BuyFinishResult(row); });
}

}  // namespace Orvane
