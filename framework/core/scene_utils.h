#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"

// Scene-tree helpers of the game's toolbox.
namespace Orvane::Utils {

// The T on the child at path under parent, or none.
template <typename T>
T* Find(const eng::Transform* parent, std::string_view path) {
    if (parent == nullptr) return nullptr;
    eng::Transform* child = parent->Find(path);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

inline eng::Transform* TryGetChild(const eng::Transform* parent, int index) {
    if (parent == nullptr || index < 0 || index >= parent->ChildCount()) return nullptr;
    return parent->GetChild(index);
}

inline std::vector<eng::Transform*> GetTransformsInChildren(const eng::Transform* parent) {
    std::vector<eng::Transform*> children;
    if (parent == nullptr) return children;
    children.reserve(static_cast<std::size_t>(parent->ChildCount()));
    for (int i = 0; i < parent->ChildCount(); ++i) children.push_back(parent->GetChild(i));
    return children;
}

inline void HideAllChildren(const eng::Transform* transform) {
    if (transform == nullptr) return;
    for (int i = 0; i < transform->ChildCount(); ++i) {
        if (auto* child = transform->GetChild(i)) child->GetGameObject()->SetActive(false);
    }
}

}  // namespace Orvane::Utils
