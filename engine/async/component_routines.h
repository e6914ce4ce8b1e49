#pragma once

#include "engine/async/routine.h"
#include "engine/scene/component.h"

namespace eng {

// Starts a routine owned by a component. It stops when the component or its
// object is destroyed, or when the object leaves the active hierarchy (even if
// it is reactivated before the routine's next resume); disabling the component
// alone does not stop it. On an inactive object nothing starts (a warning is
// logged) and the handle is empty. StopAllRoutines(component) stops them all.
RoutineHandle StartRoutine(const Component& owner, Routine routine);

}  // namespace eng
