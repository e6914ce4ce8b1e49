#include "engine/scene/game_object.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/world_detail.h"

namespace eng {

using scene_detail::Access;
using scene_detail::World;

namespace {
// Splits off the first segment of a '/' path; empty segments are skipped.
bool NextSegment(std::string_view& path, std::string_view& segment) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return false;
    size_t slash = path.find('/');
    segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    return true;
}

GameObject* FindActive(GameObject& o, std::string_view name) {
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return nullptr;
    if (o.Name() == name) return &o;
    for (int i = 0; i < o.ChildCount(); ++i) {
        if (auto* found = FindActive(*o.GetChild(i), name)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent, std::unique_ptr<Transform> transform) {
    return Make(std::move(name), parent, std::move(transform), true);
}

GameObject* GameObject::CreateInactive(std::string name, GameObject* parent,
                                       std::unique_ptr<Transform> transform) {
    return Make(std::move(name), parent, std::move(transform), false);
}

GameObject* GameObject::Make(std::string name, GameObject* parent, std::unique_ptr<Transform> transform,
                             bool active) {
    World();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* o = owned.get();
    o->activeSelf_ = active;
    Access::AttachTransform(*o, transform ? std::move(transform) : std::make_unique<Transform>());
    o->parent_ = parent;
    Access::SiblingList(parent).push_back(std::move(owned));
    if (parent != nullptr && !parent->IsAlive()) {
        log::Warning("created " + o->name_ + " under the destroyed " + parent->name_ + "; it goes with it");
        Access::MarkSubtreeDead(*o);
        return o;
    }
    if (parent != nullptr) parent->transform_->OnChildrenChanged();
    Access::RefreshActive(*o);
    return o;
}

GameObject* GameObject::Find(std::string_view name) {
    auto& roots = World().roots;
    if (name.find('/') == std::string_view::npos) {
        for (auto& root : roots) {
            if (auto* found = FindActive(*root, name)) return found;
        }
        return nullptr;
    }
    std::string_view rest = name;
    std::string_view first;
    if (!NextSegment(rest, first)) return nullptr;
    for (auto& root : roots) {
        if (!root->IsAlive() || !root->activeInHierarchy_ || root->name_ != first) continue;
        GameObject* at = root.get();
        std::string_view path = rest;
        std::string_view segment;
        while (at != nullptr && NextSegment(path, segment)) {
            GameObject* next = nullptr;
            for (auto& child : at->children_) {
                if (child->IsAlive() && child->activeInHierarchy_ && child->name_ == segment) {
                    next = child.get();
                    break;
                }
            }
            at = next;
        }
        if (at != nullptr) return at;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::Roots() {
    std::vector<GameObject*> out;
    Roots(out);
    return out;
}

void GameObject::Roots(std::vector<GameObject*>& out) {
    out.clear();
    for (auto& root : World().roots) {
        if (root->IsAlive()) out.push_back(root.get());
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= layers::kCount) {
        log::Error("layer out of range: " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (!IsAlive() || activeSelf_ == active) return;
    activeSelf_ = active;
    Access::RefreshActive(*this);
}

bool GameObject::KeptAcrossLoads() const {
    const GameObject* root = this;
    while (root->parent_ != nullptr) root = root->parent_;
    return root->keepOnLoad_;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    if (!IsAlive()) return nullptr;
    const GameObject* at = this;
    std::string_view segment;
    while (at != nullptr && NextSegment(path, segment)) {
        const GameObject* next = nullptr;
        for (auto& child : at->children_) {
            if (child->IsAlive() && child->name_ == segment) {
                next = child.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    World();
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        log::Error("a Transform cannot be added to " + name_);
        return nullptr;
    }
    if (!IsAlive()) {
        log::Warning("component not added to the destroyed " + name_);
        return nullptr;
    }
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    changes::TreeChanged();
    if (activeInHierarchy_) {
        Access::Wake(*raw);
        Access::EnableIfNeeded(*raw);
    }
    return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    if (!transform || !IsAlive()) return nullptr;
    Transform* old = transform_;
    transform->localPosition_ = old->localPosition_;
    transform->localRotation_ = old->localRotation_;
    transform->localScale_ = old->localScale_;
    std::unique_ptr<Component> previous = std::move(components_.front());
    components_.erase(components_.begin());
    Access::AttachTransform(*this, std::move(transform));
    // the new transform starts stale; what hangs below must too, or a later move stops at it
    for (const auto& child : children_) child->transform_->MarkWorldStale();
    Access::MarkDead(*previous);
    Access::Bury(std::move(previous));
    transform_->OnParentChanged(nullptr);
    return transform_;
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount()) return nullptr;
    return components_[static_cast<size_t>(index)].get();
}

}  // namespace eng
