#pragma once

#include <cstdint>

namespace Orvane {

// One week's window of a collection event: it opens at local midnight of a fixed weekday,
// stays open three calendar days and then gives twelve hours to claim. Every boundary is
// worked out by date in the player's zone, so a week with a clock change still opens and
// closes at midnight.
struct CollectionWindow {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t rewardEnd = 0;
    std::int64_t nextStart = 0;
};

// The window that began on the latest `weekday` (1 Monday .. 7 Sunday) at or before `now`.
CollectionWindow CollectionWindowAt(std::int64_t now, int weekday, int openDays, std::int64_t rewardSeconds);

// The state a record keeps: 1 before `end`, 2 before `rewardEnd`, else 0. The start plays no
// part, so a clock set back inside the week keeps the event open.
int CollectionState(std::int64_t now, std::int64_t end, std::int64_t rewardEnd);

// A window computed more than a week ahead of now was written by a clock that ran ahead.
bool IsCollectionWindowStale(std::int64_t start, std::int64_t now);

// The theme after `id`: the next row, back to 1 past the last of `rows`.
int NextCollectionTheme(int id, int rows);

// The four stamps as local date-times, under the event's log tag.
void LogCollectionWindow(const char* tag, const CollectionWindow& window);

}  // namespace Orvane
