/*
 * Connects the sweet kitchen to the rest of the game: its start-up goes to the controller list,
 * and the lobby gets an object that passes its questions on to the controller.
 */
#include "events/seasonal/kitchen/kitchen_install.h"

#include <memory>

#include "data/startup/controller_inits.h"
#include "events/seasonal/kitchen/sweet_kitchen_controller.h"
#include "events/seasonal/kitchen/sweet_kitchen_page.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {
namespace {

SweetKitchenController& K() { return SweetKitchenController::instance(); }

// Holds no state, so the lobby's answers follow the controller at the moment of asking.
class LiveKitchenLobby final : public SweetKitchenQueries {
public:
    bool IsShowSweetKitchenEnter() const override { return K().IsShowSweetKitchenEnter(); }
    bool IsCanGetAward() const override { return K().IsCanGetAward(); }
    std::int64_t GetEnterEndTime() const override { return K().GetEnterEndTime(); }
    int GetTheme() const override { return K().GetTheme(); }
    void OpenSweetKitchenPage(int openIndex) override { K().OpenSweetKitchenPage(openIndex); }
};

}  // namespace

void RegisterKitchenComponents() { RegisterKitchenPageComponents(); }

void InstallSweetKitchen() {
    ControllerInits::Claim("SweetKitchenController", [] {
        // Pages are registered before Init, because Init subscribes to the message that opens
        // them.
        RegisterKitchenComponents();
        K().Init();
    });
    LobbyPorts::Install<SweetKitchenQueries>(std::make_shared<LiveKitchenLobby>());
}

}  // namespace Orvane
