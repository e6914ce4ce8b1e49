#pragma once

#include <string>

namespace Orvane {

// What one row of the home list knows about its home.
struct HomeRowFacts {
    bool complete = false;
    bool rewarded = false;
    bool hasReward = false;
    // `BuildHomeController::IsUnlockByGroup`: a missing time-limited entry counts as workable
    bool workable = false;
    bool hasBuildLevel = false;
    bool buildLevelWon = false;
    // time-limited rows only
    bool timeLimited = false;
    bool obtained = false;
    bool onlyInWindow = false;  // LimitBuyType 1
    bool inWindow = false;
};

// The one action button a row shows.
enum class HomeRowAction { Reward, Build, View, Locked, Obtain, CannotObtain };
enum class HomeRowLevel { None, Lock, Start, Pass };

struct HomeRowState {
    HomeRowAction action = HomeRowAction::Locked;
    bool grey = false;
    bool showProgress = true;
    HomeRowLevel level = HomeRowLevel::None;
    // language rows of the locked level button's label and of its tip
    int levelLockText = 29;
    int levelLockTip = 73;

    bool operator==(const HomeRowState&) const = default;
};

HomeRowState HomeRowStateOf(const HomeRowFacts& facts);

// A home's share built as the list writes it: rounded to whole percent, half to even
// ("57%" for 0.57).
std::string ProgressText(float progress);

}  // namespace Orvane
