/*
 * Connects the rebate to the rest of the game: its start-up goes to ControllerInits and its lobby
 * queries to LobbyPorts. The lobby object keeps no state and forwards each call to the controller
 * singleton.
 */
#include "events/seasonal/rebate/rebate_install.h"

#include <memory>

#include "data/startup/controller_inits.h"
#include "events/seasonal/rebate/recharge_rebate_controller.h"
#include "events/seasonal/rebate/recharge_rebate_page.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {
namespace {

RechargeRebateController& R() { return RechargeRebateController::instance(); }

class LiveRebateLobby final : public RechargeRebateQueries {
public:
    bool IsOpen() const override { return R().IsOpen(); }
    bool IsShowRechargeRebateEnter() const override { return R().IsShowRechargeRebateEnter(); }
    void OpenRechargeRebatePage() override { R().OpenRechargeRebatePage(); }
};

}  // namespace

void RegisterRebateComponents() { RegisterRebatePageComponents(); }

void InstallRechargeRebate() {
    ControllerInits::Claim("RechargeRebateController", [] {
        // The page class is registered ahead of Init, which subscribes the handler that opens the
        // page.
        RegisterRebateComponents();
        R().Init();
    });
    LobbyPorts::Install<RechargeRebateQueries>(std::make_shared<LiveRebateLobby>());
}

}  // namespace Orvane
