#pragma once

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"

// Child lookups of the reward pages and cells: null when the template lacks the child.
namespace Orvane::reward_pages {

inline eng::GameObject* Child(eng::GameObject* root, const char* path) {
    return root != nullptr ? root->FindChild(path) : nullptr;
}

template <typename T>
T* ChildComponent(eng::GameObject* root, const char* path) {
    eng::GameObject* go = Child(root, path);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

inline void SetActive(const eng::Weak<eng::GameObject>& go, bool active) {
    if (auto* g = go.Get()) g->SetActive(active);
}

}  // namespace Orvane::reward_pages
