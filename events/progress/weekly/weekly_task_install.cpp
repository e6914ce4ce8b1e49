/*
 * Connects the weekly task controller to start-up, reports and lobby through small adapters that
 * hold no state and pass their calls on to the one controller instance.
 */
#include "events/progress/weekly/weekly_task_install.h"

#include <memory>

#include "data/config/weekly_task_ports.h"
#include "data/startup/controller_inits.h"
#include "data/startup/startup_ports.h"
#include "events/progress/weekly/weekly_task_controller.h"
#include "events/progress/weekly/weekly_task_page.h"
#include "lobby/home/lobby_ports.h"

namespace Orvane {
namespace {

WeeklyTaskController& C() { return WeeklyTaskController::instance(); }

class LiveReports final : public WeeklyTaskReports {
public:
    void AddTask(WeeklyTaskType type, int num, int itemId) override { C().AddTask(type, num, itemId); }
    void SetTask(WeeklyTaskType type, int num, int itemId) override { C().SetTask(type, num, itemId); }
};

class LiveLogins final : public WeeklyTaskLogins {
public:
    // The day count is a running total, so it is set, not added: 3 days and then 4 make progress
    // 4, not 7.
    void Login(int continuousLoginDays) override { C().SetTask(WeeklyTaskType::Login, continuousLoginDays, 0); }
};

class LiveLobby final : public WeeklyTaskQueries {
public:
    void UpdateData() override { C().UpdateData(); }
};

}  // namespace

void InstallWeeklyTasks() {
    ControllerInits::Claim("WeeklyTaskController", [] {
        // Components are registered before Init, so the page and cell types are known by the time
        // the controller starts.
        RegisterWeeklyTaskComponents();
        C().Init();
    });
    DataPorts::Install<WeeklyTaskReports>(std::make_shared<LiveReports>());
    DataPorts::Install<WeeklyTaskLogins>(std::make_shared<LiveLogins>());
    LobbyPorts::Install<WeeklyTaskQueries>(std::make_shared<LiveLobby>());
}

}  // namespace Orvane
