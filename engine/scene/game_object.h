#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace eng {

// A node of the scene graph: name, layer, active flag, parent and children, and
// components, the first of which is always its Transform. The world owns root
// objects, an object owns its children and its components; destroy them with
// eng::Destroy / eng::DestroyImmediate (world.h), never with delete.
//
// Lookups (Find*, GetComponent*) skip objects and components that have been
// destroyed, even while a deferred destroy has not yet freed them; ChildCount and
// GetChild still count them until the end of the frame's update phases.
class GameObject final : public Object {
public:
    // Active, layer Default, at the root or under parent with an identity local pose.
    // The transform, when given, is used in place of a plain one (ui creates objects
    // with a RectTransform this way). Under a destroyed parent the new object is
    // destroyed with it.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr,
                              std::unique_ptr<Transform> transform = nullptr);
    // The same, but inactive itself: build a tree under it (components stay asleep), set
    // fields and references, then SetActive(true) wakes it all, parents first.
    static GameObject* CreateInactive(std::string name, GameObject* parent = nullptr,
                                      std::unique_ptr<Transform> transform = nullptr);
    template <typename TransformT>
    static GameObject* CreateWith(std::string name, GameObject* parent = nullptr) {
        return Create(std::move(name), parent, std::make_unique<TransformT>());
    }

    // The first active object with this name, roots first, each tree in pre-order.
    // A name with '/' is a path from a root ("Canvas/Top/Node"), every step active.
    static GameObject* Find(std::string_view name);
    // Every root object, in creation order (destroyed ones left out).
    static std::vector<GameObject*> Roots();
    static void Roots(std::vector<GameObject*>& out);  // into out's storage

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Wakes components that never woke, then enables; or disables, children included.
    void SetActive(bool active);
    // Grows by one every time the object leaves the active hierarchy: deactivated
    // itself or through a parent, moved under an inactive parent, or destroyed.
    // Routines compare it with the value they started under to stop with the object.
    std::uint64_t DeactivationEpoch() const { return deactivationEpoch_; }
    // Kept across scene loads (set through eng::DontDestroyOnLoad on the root).
    bool KeptAcrossLoads() const;

    Transform* GetTransform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    // "Top/Node": children by name, inactive ones included.
    GameObject* FindChild(std::string_view path) const;

    // A component added to an active object wakes and enables inside this call; on an
    // inactive object it waits for the first activation.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "use Create with a transform instead");
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes ownership; null or a Transform is refused (answers null).
    Component* AddComponent(std::unique_ptr<Component> component);
    // Swaps the transform for another class of transform, keeping local pose and
    // hierarchy. The old transform is gone: pointers to it must not be used again.
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;

    // By type or base type (dynamic_cast), live components only.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its subtree in pre-order. Inactive objects are skipped
    // unless includeInactive; a disabled component still counts.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

private:
    friend struct scene_detail::Access;
    friend class Transform;
    friend struct std::default_delete<GameObject>;

    explicit GameObject(std::string name);
    ~GameObject() override;
    static GameObject* Make(std::string name, GameObject* parent, std::unique_ptr<Transform> transform,
                            bool active);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keepOnLoad_ = false;
    bool destroying_ = false;  // teardown of this object has begun
    std::uint64_t deactivationEpoch_ = 0;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace eng
