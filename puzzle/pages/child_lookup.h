#pragma once

#include "engine/scene/game_object.h"

namespace Orvane {

// The component on the child at path below go, or null when either is missing.
template <typename T>
T* FindChildComponent(eng::GameObject* go, const char* path) {
    eng::GameObject* c = go != nullptr ? go->FindChild(path) : nullptr;
    return c != nullptr ? c->GetComponent<T>() : nullptr;
}

}  // namespace Orvane
