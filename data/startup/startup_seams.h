#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Orvane {

// What start-up calls in services that are installed by later parts of the game (remote
// config, backend, SDK, analytics, the feature controllers, the level
// flow and the lobby). Each starts as a stand-in that logs its name and does the least
// that lets start-up go on; the part that owns the service replaces it at start-up.
struct StartupSeams {
    // The remote config: request (call `done` once, success or not), then apply.
    std::function<void(std::function<void()> done)> RequestTesk;
    std::function<void()> ReceiveTesk;
    // The server time: one request; the answer's text or a failure, each once.
    std::function<void(std::function<void(const std::string&)> success, std::function<void()> failure)>
        RequestServerTime;
    // Clears the downloaded asset caches when the stored engine version is not `version`,
    // storing it once that worked; `done` once, with whether the caches are fit.
    std::function<void(const std::string& version, std::function<void(bool ok)> done)> ResetForEngineVersion;
    std::function<void()> NimbetSDKInit;
    std::function<void()> GameTrackEventInit;
    // A feature controller's initialisation, by its class name ("LevelController", ...): runs
    // what the feature claimed in `ControllerInits`.
    std::function<void(std::string_view controller)> InitController;
    std::function<void(int continuousLoginDays)> WeeklyTaskLogin;
    // The first page: a level (its game page reports 1.0), or the lobby whose
    // `progressDone` reports it once its buttons are loaded.
    std::function<void(bool retryOrNext)> LevelStart;
    std::function<void(std::function<void()> progressDone)> OpenLobby;
};

// The seams in force; stand-ins until a part installs its own.
StartupSeams& Seams();

// The controllers start-up initialises, in their fixed order.
inline constexpr std::string_view kControllerInitOrder[] = {
    "LevelController",        "ItemController",          "CollectController",  "RankingController",
    "SkinController",         "GuideController",         "ByteLeftBarController", "PropertyUIController",
    "ShopController",         "PayController",           "BuildHomeController", "RedPointController",
    "TurntableController",    "ProfileController",       "DepositController",  "PassController",
    "WeeklyTaskController",   "RaceController",          "WinningStreakController", "UnlimitSupplyController",
    "RechargeRebateController", "CollectionPersonalController", "CollectionRaceController",
    "SweetKitchenController", "FestivalController",      "DailySiginController", "StreakActivityController",
    "EasterActController",
};

}  // namespace Orvane
