#include "framework/bus/pub_sub_runner.h"

#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

void PubSubRunner::Update() {
    // after a reset of the world the runner may outlive its bus; do not make a new one
    if (PubSubManager::HasInstance()) PubSubManager::instance().Update();
}

}  // namespace Orvane
