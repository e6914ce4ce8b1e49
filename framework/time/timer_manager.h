#pragma once

#include <any>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/weak.h"
#include "framework/core/my_queue.h"
#include "framework/core/singleton.h"
#include "framework/time/timer_data.h"

namespace eng {
class GameObject;
}

namespace Orvane {

// Countdown timers on scaled frame time, advanced once a frame by the runner.
// Newest timers count down and fire first; registering an owner's handler again
// restarts that timer; a looping timer reloads to its full delay when it fires,
// dropping the overshoot.
class TimerManager : public Singleton<TimerManager> {
public:
    TimerManager();
    ~TimerManager();

    void Register(float delay, int targetId, TimerCallback callback, bool loop);
    void Register(float delay, int targetId, TimerParamCallback callback, bool loop, std::any param);
    void UnRegister(int targetId);
    void UnRegister(int targetId, const TimerCallback& callback);
    void UnRegister(int targetId, const TimerParamCallback& callback);

    // The per-frame pass; the runner calls it once a frame.
    void Update();

    int LiveCount() const { return liveCount_; }
    int OwnerCount(int targetId) const;

private:
    void AddTime(std::unique_ptr<TimerData> timer);
    void Remove(int targetId, const TimerCallback* cb, const TimerParamCallback* cb1);
    bool CanRemove(int id) const;
    void RemoveTime(std::size_t position);
    void Compact();

    MyQueue<TimerData> TimeQueue;
    std::vector<std::unique_ptr<TimerData>> List;
    std::unordered_map<int, int> HasDic;
    int liveCount_ = 0;

    bool inPass_ = false;
    // removed during the pass: kept whole until it ends, since a handler may be running
    std::vector<std::unique_ptr<TimerData>> removedInPass_;
    bool holes_ = false;

    eng::Weak<eng::GameObject> runner_;
};

}  // namespace Orvane
