#pragma once

#include <functional>

#include "data/config/data_ports.h"

// What start-up asks of the parts above it, in `DataPorts`. Each null object logs
// "seam: <name>" and does the least that lets start-up go on to a first page.
namespace Orvane {

// The level flow: the first page when it is a level. Its game page reports 1.0; the null
// object reports the page shown a moment later, so start-up still ends.
struct LevelStarts {
    virtual ~LevelStarts() = default;
    virtual void LevelStart(bool retryOrNext);
};

// The lobby: the first page past the home-building unlock level; `progressDone` once its
// buttons are placed. The null object starts the player's level instead: start-up must
// never end on an empty screen.
struct LobbyOpening {
    virtual ~LobbyOpening() = default;
    virtual void OpenLobby(std::function<void()> progressDone);
};

// The weekly tasks: the login task counts the continuous login days.
struct WeeklyTaskLogins {
    virtual ~WeeklyTaskLogins() = default;
    virtual void Login(int continuousLoginDays);
};

// The app's launch options (a desktop player level, a test's fixture): they change the
// records once these and the remote config are in, before the first page is chosen.
struct LaunchOptions {
    virtual ~LaunchOptions() = default;
    virtual void BeforeFirstPage() {}
};

}  // namespace Orvane
