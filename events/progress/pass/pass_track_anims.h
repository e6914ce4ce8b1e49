#pragma once

#include "data/save/progress_event_records.h"
#include "engine/async/task.h"

namespace Orvane {

// What the track page plays while the staged points are applied: the controller awaits each
// animation before it writes the step it shows.
struct PassTrackAnims {
    virtual ~PassTrackAnims() = default;
    // true: the input-blocking mask shows now; false: it hides a moment later.
    virtual void OnAnimPlay(bool isOnplay) = 0;
    // The board shows the row after `rate` more points.
    virtual eng::Task<> PlayAddProgressAnim(const ::PassProgress& progress, int rate) = 0;
    // The level-up of row `level`.
    virtual eng::Task<> PlayUpgrateAnim(int level, int maxLevel) = 0;
    // The list moves on by one row.
    virtual eng::Task<> ScrollDownOrUp() = 0;
};

}  // namespace Orvane
