#pragma once

#include <any>

#include "engine/core/delegate.h"

namespace Orvane {

using TimerCallback = eng::Delegate<void()>;
using TimerParamCallback = eng::Delegate<void(const std::any&)>;

// One countdown; pooled and reused, so a fill leaves the other kind's handler
// as it found it (empty, since pooled records are cleared).
struct TimerData {
    float Delay = 0.0f;
    int TargetId = 0;
    TimerCallback Callback;
    TimerParamCallback Callback1;
    bool Loop = false;
    std::any Param;
    float CurrTime = 0.0f;

    void ResetData() {
        Delay = 0.0f;
        TargetId = 0;
        Callback = {};
        Callback1 = {};
        Loop = false;
        Param.reset();
        CurrTime = 0.0f;
    }
    void ResetData(float delay, int targetId, TimerCallback callback, bool loop, std::any param) {
        Fill(delay, targetId, loop, std::move(param));
        Callback = std::move(callback);
    }
    void ResetData(float delay, int targetId, TimerParamCallback callback, bool loop, std::any param) {
        Fill(delay, targetId, loop, std::move(param));
        Callback1 = std::move(callback);
    }

private:
    void Fill(float delay, int targetId, bool loop, std::any param) {
        TargetId = targetId;
        Delay = delay;
        Param = std::move(param);
        Loop = loop;
        CurrTime = delay;
    }
};

}  // namespace Orvane
