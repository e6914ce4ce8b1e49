#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class GameObject;
class Transform;
class ObjectRemap;
namespace scene_detail {
struct Access;
}

// Behaviour attached to a GameObject. The world owns objects; an object owns its
// components. The callbacks are called by the engine only, in this order:
//   Awake        once, when the object is first active in the hierarchy (inside the
//                Instantiate/Create/AddComponent/SetActive call that makes it so)
//   OnEnable     right after Awake, and on every later change to active-and-enabled
//   Start        once, in the Start phase of the first frame the component is active and
//                enabled, so after every Awake of the scene load or Instantiate it came with
//   FixedUpdate  each fixed step, once started
//   Update       each frame, once started
//   OnDisable    on every change away from active-and-enabled, and before OnDestroy
//   OnDestroy    once, when a woken component goes away
// A callback that throws is logged; only that callback ends.
class Component : public Object {
public:
    ~Component() override;
    Component& operator=(const Component&) = delete;

    // Null only while the constructor runs.
    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy (and not destroyed).
    bool IsActiveAndEnabled() const;

    // Shortcuts to the same lookups on the object (defined in game_object.h).
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

protected:
    Component() = default;
    // For Instantiate: copies the derived class's fields; the copy has a new id, is
    // enabled as the original was, and belongs to no object until it is added.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    // After Instantiate copied a whole tree: point references into the original tree
    // at their copies (remap.Map(ptr) answers ptr itself for objects outside it).
    virtual void OnCloned(const ObjectRemap& remap) { (void)remap; }

private:
    friend struct scene_detail::Access;
    friend class GameObject;
    friend class Transform;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;      // OnDestroy ran (or the component never woke and is gone)
    bool isTransform_ = false;
    int updateSlot_ = -1;  // index in the world's list of running components
};

}  // namespace eng

#include "engine/scene/game_object.h"
