#include "puzzle/level/level_win_feeds.h"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/core/lazy.h"

namespace Orvane {
namespace {

constexpr std::size_t kFeeds = static_cast<std::size_t>(WinFeed::Pass) + 1;

std::array<LevelWinFeeds::Feed, kFeeds>& Feeds() {
    static eng::Lazy<std::array<LevelWinFeeds::Feed, kFeeds>> feeds;
    return feeds.Get();
}

}  // namespace

void LevelWinFeeds::Set(WinFeed feed, Feed fn) { Feeds()[static_cast<std::size_t>(feed)] = std::move(fn); }

bool LevelWinFeeds::IsSet(WinFeed feed) { return static_cast<bool>(Feeds()[static_cast<std::size_t>(feed)]); }

void LevelWinFeeds::Announce(int wonLevel) {
    // a copy: a feed that sets feeds (an install from a win) changes the next win, not this one
    const auto feeds = Feeds();
    for (const Feed& feed : feeds)
        if (feed) feed(wonLevel);
}

}  // namespace Orvane
