#pragma once

#include "engine/scene/component.h"

namespace Orvane {

// Drives the timers: one pass per frame, on an object kept across scene loads
// that the timer manager makes itself.
class TimerManagerRunner : public eng::Component {
protected:
    void Update() override;
};

}  // namespace Orvane
