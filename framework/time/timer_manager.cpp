#include "framework/time/timer_manager.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/loop/time.h"
#include "engine/scene/world.h"
#include "framework/time/timer_manager_runner.h"

namespace Orvane {

TimerManager::TimerManager() {
    auto* object = eng::GameObject::Create("TimerManager");
    object->AddComponent<TimerManagerRunner>();
    eng::DontDestroyOnLoad(object);
    runner_ = object;
}

TimerManager::~TimerManager() {
    if (auto* object = runner_.Get()) eng::DestroyImmediate(object);
}

void TimerManager::Register(float delay, int targetId, TimerCallback callback, bool loop) {
    if (!callback) {
        eng::log::Error("TimerManager: a timer needs a handler");
        return;
    }
    Remove(targetId, &callback, nullptr);
    auto timer = TimeQueue.Dequeue();
    timer->ResetData(delay, targetId, std::move(callback), loop, {});
    AddTime(std::move(timer));
}

void TimerManager::Register(float delay, int targetId, TimerParamCallback callback, bool loop,
                            std::any param) {
    if (!callback) {
        eng::log::Error("TimerManager: a timer needs a handler");
        return;
    }
    Remove(targetId, nullptr, &callback);
    auto timer = TimeQueue.Dequeue();
    timer->ResetData(delay, targetId, std::move(callback), loop, std::move(param));
    AddTime(std::move(timer));
}

void TimerManager::UnRegister(int targetId) {
    Remove(targetId, nullptr, nullptr);
}

void TimerManager::UnRegister(int targetId, const TimerCallback& callback) {
    if (callback) Remove(targetId, &callback, nullptr);
}

void TimerManager::UnRegister(int targetId, const TimerParamCallback& callback) {
    if (callback) Remove(targetId, nullptr, &callback);
}

void TimerManager::AddTime(std::unique_ptr<TimerData> timer) {
    ++HasDic[timer->TargetId];
    ++liveCount_;
    List.push_back(std::move(timer));
}

bool TimerManager::CanRemove(int id) const {
    if (liveCount_ == 0) return false;
    auto it = HasDic.find(id);
    return it != HasDic.end() && it->second > 0;
}

void TimerManager::Remove(int targetId, const TimerCallback* cb, const TimerParamCallback* cb1) {
    if (!CanRemove(targetId)) return;
    for (std::size_t i = List.size(); i-- > 0;) {
        const TimerData* timer = List[i].get();
        if (timer == nullptr || timer->TargetId != targetId) continue;
        bool match = (cb == nullptr && cb1 == nullptr) || (cb != nullptr && *cb == timer->Callback) ||
                     (cb1 != nullptr && *cb1 == timer->Callback1);
        if (match) RemoveTime(i);
    }
}

void TimerManager::RemoveTime(std::size_t position) {
    auto& slot = List[position];
    if (auto it = HasDic.find(slot->TargetId); it != HasDic.end()) {
        if (--it->second <= 0) HasDic.erase(it);
    }
    --liveCount_;
    if (inPass_) {
        // positions must not move while the pass walks them
        removedInPass_.push_back(std::move(slot));
        holes_ = true;
        return;
    }
    auto timer = std::move(slot);
    List.erase(List.begin() + static_cast<std::ptrdiff_t>(position));
    timer->ResetData();
    TimeQueue.Enqueue(std::move(timer));
}

void TimerManager::Compact() {
    if (holes_) std::erase(List, nullptr);
    holes_ = false;
    for (auto& timer : removedInPass_) {
        timer->ResetData();
        TimeQueue.Enqueue(std::move(timer));
    }
    removedInPass_.clear();
}

void TimerManager::Update() {
    if (inPass_) return;
    inPass_ = true;
    const float step = eng::Time::DeltaTime();
    try {
        // over the timers that existed when the pass began, newest first
        for (std::size_t i = List.size(); i-- > 0;) {
            if (i >= List.size()) continue;
            TimerData* timer = List[i].get();
            if (timer == nullptr) continue;
            timer->CurrTime -= step;
            if (timer->CurrTime > 0.0f) continue;
            // the record stays whole until the pass ends even when removed below,
            // so its handler and param can be used in place
            if (timer->Loop) {
                timer->CurrTime = timer->Delay;
            } else if (timer->Callback) {
                Remove(timer->TargetId, &timer->Callback, nullptr);
            } else {
                Remove(timer->TargetId, nullptr, &timer->Callback1);
            }
            if (timer->Callback1) {
                timer->Callback1(timer->Param);
            } else if (timer->Callback) {
                timer->Callback();
            }
        }
    } catch (const std::exception& e) {
        eng::log::Error(std::string("TimerManager: timer handler failed: ") + e.what());
    } catch (...) {
        eng::log::Error("TimerManager: timer handler failed");
    }
    Compact();
    inPass_ = false;
}

int TimerManager::OwnerCount(int targetId) const {
    auto it = HasDic.find(targetId);
    return it == HasDic.end() ? 0 : it->second;
}

}  // namespace Orvane
