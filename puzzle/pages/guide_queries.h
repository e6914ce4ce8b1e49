#pragma once

#include "puzzle/state/puzzle_ports.h"

namespace Orvane {

// The tutorial, as the in-game pages ask it, in `PuzzlePorts`. Without the tutorial no step
// runs and none is due.
struct GuideQueries {
    virtual ~GuideQueries() = default;
    virtual bool IsGuiding() const { return false; }
    virtual bool IsShowGuide(int /*guideType*/) const { return false; }
    virtual void ShowGuide(int /*guideType*/) {}
};

}  // namespace Orvane
