#include "engine/async/component_routines.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace eng {

namespace {

bool ObjectStillActive(const Object& host, std::uint64_t since) {
    const auto& component = static_cast<const Component&>(host);
    const GameObject* object = component.GetGameObject();
    return object != nullptr && object->IsAlive() && object->ActiveInHierarchy() &&
           object->DeactivationEpoch() == since;
}

}  // namespace

RoutineHandle StartRoutine(const Component& owner, Routine routine) {
    const GameObject* object = owner.GetGameObject();
    if (object == nullptr || !owner.IsAlive() || !object->IsAlive() || !object->ActiveInHierarchy()) {
        log::Warning("routine not started: " + (object != nullptr ? object->Name() : std::string("a component")) +
                     " is inactive");
        return {};
    }
    return StartRoutine(static_cast<const Object&>(owner), std::move(routine),
                        RoutineHostGate{&ObjectStillActive, object->DeactivationEpoch()});
}

}  // namespace eng
