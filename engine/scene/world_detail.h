#pragma once

// Shared by the scene module's own sources; not for use elsewhere.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/loop/loop.h"
#include "engine/scene/changes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng::scene_detail {

struct PendingDestroy {
    std::shared_ptr<ObjectLife> life;
    bool isObject;
};

struct DelayedDestroy {
    std::shared_ptr<ObjectLife> life;
    bool isObject;
    double due;
};

struct WorldState {
    loop::ModuleHooks hooks;
    bool registeredTeardown = false;

    std::vector<std::unique_ptr<GameObject>> roots;
    // Woken, enabled components of active objects; a removed one leaves a null slot
    // until the list is compacted, so iteration by index stays valid.
    std::vector<Component*> running;
    bool runningHasGaps = false;
    int iterating = 0;
    std::vector<Component*> pendingStart;

    std::vector<PendingDestroy> pendingDestroy;
    std::vector<PendingDestroy> destroyScratch;
    std::vector<DelayedDestroy> delayedDestroy;
    // Freed once no callback is running (a callback may be inside one of these).
    std::vector<std::unique_ptr<GameObject>> graveObjects;
    std::vector<std::unique_ptr<Component>> graveComponents;
    int callbackDepth = 0;

    std::unordered_map<std::string, std::function<void()>> scenes;
    std::string activeScene;
    std::string pendingScene;
    bool loadPending = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> loadedListeners;
    int nextListenerId = 1;
};

WorldState& World();  // installs the hooks on first use (and again after a loop reset)
WorldState& State();  // the same state, without the hook check, for the hot paths

// Privileged operations on objects and components.
struct Access {
    static void MarkDead(Object& o);
    // Runs a callback with the exception boundary and the callback depth counted.
    template <typename F>
    static void Call(Component& c, const char* what, F&& f);
    // "<what> of <Class> on <object>", the name a failed callback is logged under.
    static std::string CallbackName(const Component& c, const char* what);

    static void Wake(Component& c);
    static void EnableIfNeeded(Component& c);
    static void DisableIfNeeded(Component& c);
    static void AddRunning(Component& c);
    static void RemoveRunning(Component& c);
    static void Forget(Component& c);

    // Recomputes activeInHierarchy below (and including) o and runs the callbacks.
    static void RefreshActive(GameObject& o);
    static void MarkSubtreeDead(GameObject& o);
    static void DestroyObjectNow(GameObject& o);
    static void DestroyComponentNow(Component& c);
    static std::unique_ptr<GameObject> Detach(GameObject& o);
    static std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject* parent);
    static void Bury(std::unique_ptr<GameObject> o);
    static void Bury(std::unique_ptr<Component> c);
    static void DrainGraves();
    static void AttachTransform(GameObject& o, std::unique_ptr<Transform> t);
    // After a move: the local scale that keeps worldRS (rotation and scale) under the new parent.
    static void KeepWorldScale(Transform& t, const glm::mat3& worldRS);
    static std::unique_ptr<GameObject> CopyTree(const GameObject& src, ObjectRemap& remap,
                                                std::vector<Component*>& copied);
    static GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays);

    static void CompactRunning();
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunDestroys();
    static void RunSceneLoad();
    static void ApplyLoad(const std::string& name);
    static void Broadcast(bool quit, bool focused);
    static void TearDown();
    static void KeepOnLoad(GameObject& root) { root.keepOnLoad_ = true; }
};

template <typename F>
void Access::Call(Component& c, const char* what, F&& f) {
    auto& w = State();
    ++w.callbackDepth;
    Guarded([&c, what] { return CallbackName(c, what); }, f);
    --w.callbackDepth;
}

}  // namespace eng::scene_detail
