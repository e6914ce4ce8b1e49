/*
 * Decides what a home list row shows from plain facts, without touching the UI, and formats its
 * progress text. HomeRowStateOf picks the action first, using Built for normal and obtained homes,
 * then picks the level button on its own.
 */
#include "lobby/build/home_list_rows.h"

#include <cmath>

#include <fmt/format.h>

namespace Orvane {
namespace {

constexpr int kLocked = 29;
constexpr int kNoBuildLevel = 4012;
constexpr int kBuildLevelLockedTip = 73;

void Built(const HomeRowFacts& f, HomeRowState& s) {
    if (f.complete && !f.rewarded && f.hasReward) {
        s.action = HomeRowAction::Reward;
    } else if (!f.complete) {
        // Build and the cases above keep the defaults, not grey and with progress; only the locked
        // case changes them.
        if (f.workable) {
            s.action = HomeRowAction::Build;
        } else {
            s.action = HomeRowAction::Locked;
            s.showProgress = false;
            s.grey = true;
        }
    } else {
        s.action = HomeRowAction::View;
    }
}

}  // namespace

HomeRowState HomeRowStateOf(const HomeRowFacts& f) {
    HomeRowState s;
    if (!f.timeLimited) {
        Built(f, s);
    } else if (!f.obtained) {
        s.action = f.onlyInWindow && !f.inWindow ? HomeRowAction::CannotObtain : HomeRowAction::Obtain;
        s.grey = true;
        s.showProgress = false;
    } else if (f.workable) {
        Built(f, s);
    } else {
        s.action = HomeRowAction::Locked;
        s.showProgress = false;
        s.grey = true;
    }
    // A home that is not workable keeps None, so no level button shows.
    if (f.workable) {
        if (f.complete && f.hasBuildLevel)
            s.level = f.buildLevelWon ? HomeRowLevel::Pass : HomeRowLevel::Start;
        else
            s.level = HomeRowLevel::Lock;
    }
    s.levelLockText = f.hasBuildLevel ? kLocked : kNoBuildLevel;
    s.levelLockTip = f.hasBuildLevel ? kBuildLevelLockedTip : kNoBuildLevel;
    return s;
}


std::string ProgressText(float progress) {
    // two decimals of the fraction, half to even (nearbyint rounds to even by default)
    const double hundredths = std::nearbyint(static_cast<double>(progress) * 100.0);
    // The value is already whole, so no decimals print: 0.125 becomes 12.5, rounds to 12 and reads
    // "12%".
    return fmt::format("{:.15g}%", hundredths);
}

}  // namespace Orvane
