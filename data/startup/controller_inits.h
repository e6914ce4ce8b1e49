#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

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

// The controllers' Init calls that start-up runs by class name, in `kControllerInitOrder`.
// A feature claims its controller's name when it registers (see docs/wiring.md); a name
// is claimed once, and a name start-up does not know is refused, since it would never run.
namespace ControllerInits {

// False, with an error logged, when `name` is already claimed or is no controller of the order.
bool Claim(std::string_view name, std::function<void()> init);
bool Claimed(std::string_view name);
// Runs the claimed Init; an unclaimed name logs "seam: <name>.Init" and does nothing.
void Run(std::string_view name);
// The controllers of the order nobody has claimed yet, in that order.
std::vector<std::string> Unclaimed();

}  // namespace ControllerInits

}  // namespace Orvane
