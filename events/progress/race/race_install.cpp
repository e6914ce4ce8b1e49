/*
 * Connects the race to the rest of the game, so the lobby can ask about it without knowing the
 * controller. LiveRace passes each question on to the one controller instance.
 */
#include "events/progress/race/race_install.h"

#include <memory>

#include "data/startup/controller_inits.h"
#include "events/progress/race/race_controller.h"
#include "events/progress/race/race_pages.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {
namespace {

// Keeps no state of its own. The instance is looked up on each call, so answers reflect the
// controller at that moment.
class LiveRace final : public RaceQueries {
public:
    bool IsJoin() const override { return C().IsJoin(); }
    bool IsShowUI() const override { return C().IsShowUI(); }
    int TopicId() const override { return C().TopicId(); }
    int GetOwnRank() const override { return C().GetOwnRank(); }
    std::int64_t GetLastTimeStamp() const override { return C().GetLastTimeStamp(); }
    bool CheckRaceComplete() override { return C().CheckRaceComplete(); }
    bool IsResultPending() override { return C().IsResultPending(); }
    void UpdateData() override { C().UpdateData(); }
    void UpdateRank() override { C().UpdateRank(); }

private:
    static RaceController& C() { return RaceController::instance(); }
};

}  // namespace

void InstallRace() {
    // The function is only handed over here. When it runs, the components are registered before
    // the controller starts.
    ControllerInits::Claim("RaceController", [] {
        RegisterRaceComponents();
        RaceController::instance().Init();
    });
    LobbyPorts::Install<RaceQueries>(std::make_shared<LiveRace>());
}

}  // namespace Orvane
