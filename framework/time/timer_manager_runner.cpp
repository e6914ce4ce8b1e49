#include "framework/time/timer_manager_runner.h"

#include "framework/time/timer_manager.h"

namespace Orvane {

void TimerManagerRunner::Update() {
    if (TimerManager::HasInstance()) TimerManager::instance().Update();
}

}  // namespace Orvane
