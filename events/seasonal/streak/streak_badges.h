#pragma once

#include <memory>

namespace Orvane {

struct WinningStreakBadges;

inline constexpr char kItemWinningStreakTemplate[] = "Assets/Adr/Template/UI/WinningStreak/ItemWinningStreak.template";
inline constexpr char kGameWinningStreakTemplate[] = "Assets/Adr/Template/UI/WinningStreak/GameWinningStreak.template";

// The in-game pages' streak slots, dressed with the streak's own widgets: the badge
// (ItemWinningStreak) in the start, win and streak-fail pages' slot, the hand-out overlay
// (GameWinningStreak) in the game page's. A slot's widget is loaded once and kept in it.
std::shared_ptr<WinningStreakBadges> MakeStreakBadges();

}  // namespace Orvane
