/*
 * Ties a component's wake and destroy callbacks to two overridable hooks, then drops what was
 * registered under its instance id.
 */
#include "framework/ui/a_behaviour.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/component_find_util.h"
#include "framework/time/timer_manager.h"

namespace Orvane {

void ABehaviour::DestroyView() {
    eng::log::Info("DestoryView" + (GetGameObject() != nullptr ? GetGameObject()->Name() : std::string()));
}

void ABehaviour::Awake() {
    InitEvent();
}

void ABehaviour::OnDestroy() {
    DestroyView();
    // The id is read before the transform is handed to ComponentFindUtil::Destroy, and both
    // unregister calls below use it.
    int targetId = GetInstanceId();
    ComponentFindUtil::Destroy(GetTransform());
    // at teardown the services may already be gone; do not make them again
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(targetId);
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(targetId);
}

}  // namespace Orvane
