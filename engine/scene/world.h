#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"

namespace eng {

// Deferred destroy: the object (with its children and components) or the component
// tests as absent at once (IsAlive, Weak, finds, GetComponent), and is disabled,
// told OnDestroy and freed in the Destroy phase of this frame. With a delay, it stays
// alive until that many seconds of scaled time have passed. A Transform cannot be
// destroyed alone (refused and logged).
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// Disables, calls OnDestroy and detaches now. The memory is freed at once between
// frames when no callback is running; otherwise at the end of the frame's Destroy phase
// (the next one's, after it). Anything destroyed inside a frame or a callback stays
// allocated (and dead) until then, so a pointer that a call such as AddComponent or
// Instantiate answers is never dangling within the frame; test it with IsAlive, and
// keep Weak handles across frames.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

// Copies a live tree (pose, names, layers, active flags, components) under parent.
// Components are copied through the registry (component_registry.h); one whose class
// cannot be copied is left out and logged. OnCloned runs on every copied component
// first; then, if the copy is active in the hierarchy, its components wake and enable
// inside this call, parents before children. An inactive copy wakes on its first
// activation. worldPositionStays false keeps the original's local values; true its
// world position, rotation and scale (as nearly as the parent allows).
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                        bool worldPositionStays = false);

// Keeps the object's root across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Platform events, delivered to every active and enabled component.
void SendApplicationFocus(bool focused);
void SendApplicationQuit();

// The first component of type T in the world (roots in order, each tree in pre-order),
// or every one; inactive objects only when asked.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* root : GameObject::Roots()) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : GameObject::Roots()) {
        for (T* found : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
    }
    return out;
}

// Maps objects of an Instantiate source tree to their copies.
class ObjectRemap {
public:
    template <typename T>
    T* Map(T* original) const {
        if (original == nullptr) return nullptr;
        auto it = map_.find(static_cast<const Object*>(original));
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }
    void Add(const Object* original, Object* copy) { map_[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> map_;
};

namespace scene {
// Objects alive in the world (destroyed-but-not-freed ones excluded).
int ObjectCount();
// Makes sure the scene hooks are in the loop; every public scene call does this itself.
void EnsureHooks();
}  // namespace scene

}  // namespace eng
