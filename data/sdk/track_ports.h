#pragma once

#include <optional>

#include "data/config/data_ports.h"

namespace Orvane {

// What every analytics event's super properties carry of the level in play, in `DataPorts`.
// The level flow answers it; without it they carry level -1, event id -1 and progress 0.
struct TrackedLevel {
    virtual ~TrackedLevel() = default;
    virtual int TrackLevelId() const { return -1; }            // "level"
    virtual int TrackLevelIdForPreName() const { return -1; }  // the row whose model names "level_pre_id"
    virtual int LevelType() const { return -1; }               // "event_id": LevelType as a number
    virtual int MatchObjNum() const { return 0; }              // boxes filled in the level
    virtual int MaxMatchObjNum() const { return 0; }           // boxes in the level
};

// The held counts the super properties carry (coins and props); nothing until the inventory
// is set up, which the properties send as -1.
struct TrackedItems {
    virtual ~TrackedItems() = default;
    virtual std::optional<int> ItemCount(int /*itemId*/) const { return std::nullopt; }
};

// The winning streak's rank ("winning_rank"); nothing until the streak is set up.
struct TrackedStreak {
    virtual ~TrackedStreak() = default;
    virtual std::optional<int> WinningRank() const { return std::nullopt; }
};

}  // namespace Orvane
