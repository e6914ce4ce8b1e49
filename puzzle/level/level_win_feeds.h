#pragma once

#include <functional>

namespace Orvane {

// The features a normal win feeds right after the player's level rises, in the order the win
// counts them: the album sees the level won before the skins it unlocks, the ranking after
// both, the pass (activated before its first point) last. The weekly tasks, the streaks and
// the collections follow, asked by the flow itself.
enum class WinFeed { Album, LevelSkins, Ranking, Turntable, Pass };

// The level flow announces a normal win once, to each feed that is set, in `WinFeed` order.
// A feature sets its own feed when it is installed; setting it again replaces it, so an
// install that runs twice still counts each win once, and no feature can undo another's.
struct LevelWinFeeds {
    using Feed = std::function<void(int wonLevel)>;
    static void Set(WinFeed feed, Feed fn);
    static bool IsSet(WinFeed feed);
    static void Announce(int wonLevel);
};

}  // namespace Orvane
