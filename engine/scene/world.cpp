/*
 * Runs the lifecycle of game objects and components: activation, start, per-frame updates,
 * destruction, cloning and scene changes, all working on one shared WorldState. World() hooks the
 * Run functions to the loop phases, while the public functions at the end mostly queue requests
 * for those phases or call Access directly. Activation wakes and enables components, which puts
 * them in the running list and the start queue that the later phases walk. Destroy marks its
 * target dead at once and leaves callbacks and removal to the Destroy phase. Since callbacks can
 * change nearly anything, the code sets flags before it calls out, blanks list slots instead of
 * erasing them and checks ObjectLife records before following pointers.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world_detail.h"

namespace eng {
namespace scene_detail {

namespace {
// Never destroyed: components freed at process exit would reach back into a world
// that static destruction has already taken apart.
WorldState& Raw() {
    static auto* state = new WorldState();
    return *state;
}

// Lists that activation and destruction build while they run, one per nesting level (a
// callback may activate or destroy more), kept between calls so that switching objects on and
// off in play does not touch the heap. Leaving a level empties its list.
template <typename T>
class Scratch {
public:
    // Borrows the list of the current nesting level for one scope. Scopes must end in reverse
    // order of their start, which holds as long as a Use is a plain local variable.
    class Use {
    public:
        explicit Use(Scratch& s) : s_(s) {
            // The first use at depth 0 creates list 0, and a nested one at depth 1 creates list 1.
            // A later use at depth 0 gets list 0 again with its capacity intact.
            if (s_.depth_ == s_.lists_.size()) s_.lists_.push_back(std::make_unique<std::vector<T>>());
            list_ = s_.lists_[s_.depth_++].get();
        }
        ~Use() {
            list_->clear();
            --s_.depth_;
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        std::vector<T>& operator*() { return *list_; }

    private:
        Scratch& s_;
        std::vector<T>* list_;
    };

private:
    // Each vector sits behind its own pointer, so growing this outer list in a nested call does
    // not move a list that an outer level is still walking.
    std::vector<std::unique_ptr<std::vector<T>>> lists_;
    std::size_t depth_ = 0;
};

// Appends parents before their children, which sets the order in which destruction callbacks run.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (int i = 0; i < o.ChildCount(); ++i) CollectSubtree(*o.GetChild(i), out);
}
}  // namespace

WorldState& State() {
    return Raw();
}

// Entry points that may be the first to touch the world go through here rather than Raw(), so the
// phase callbacks exist before any work is queued for them.
WorldState& World() {
    auto& w = Raw();
    w.hooks.Ensure([](loop::ModuleHooks& h) {
        h.Add(Phase::Start, [] { Access::RunStarts(); });
        h.Add(Phase::FixedUpdate, [] { Access::RunFixedUpdates(); });
        h.Add(Phase::Update, [] { Access::RunUpdates(); });
        h.Add(Phase::Destroy, [] { Access::RunDestroys(); });
        h.Add(Phase::SceneLoad, [] { Access::RunSceneLoad(); });
    });
    if (!w.registeredTeardown) {
        w.registeredTeardown = true;
        teardown::Register([] { Access::TearDown(); });
    }
    return w;
}

// Marks just this one object or component and runs no callbacks; MarkSubtreeDead is the one that
// covers children.
void Access::MarkDead(Object& o) {
    changes::TreeChanged();
    // MarkDead is protected in Object; reach it through the classes that befriend us
    if (auto* c = dynamic_cast<Component*>(&o)) {
        c->MarkDead();
    } else if (auto* g = dynamic_cast<GameObject*>(&o)) {
        g->MarkDead();
    }
}

// Builds a readable label: "Start" for a class Door on an object Gate gives "Start of Door on
// Gate". A component without an owner or a registered class name still gets a usable text.
std::string Access::CallbackName(const Component& c, const char* what) {
    std::string owner = c.gameObject_ != nullptr ? c.gameObject_->name_ : std::string("(detached)");
    std::string cls = ComponentRegistry::ClassNameOf(c);
    if (cls.empty()) cls = "component";
    return std::string(what) + " of " + cls + " on " + owner;
}

void Access::Wake(Component& c) {
    if (c.awoken_ || c.isTransform_ || !c.IsAlive()) return;
    // Set before the call, so that an Awake which activates its own object again does not run a
    // second time.
    c.awoken_ = true;
    Call(c, "Awake", [&c] { c.Awake(); });
}

// OnEnable needs an Awake that has already begun, the component's own enabled flag and an object
// active in the hierarchy. Calling this when one of them is missing does nothing, so callers need
// not check first.
void Access::EnableIfNeeded(Component& c) {
    if (c.isTransform_ || c.enabledCalled_ || !c.enabled_ || !c.awoken_ || !c.IsAlive()) return;
    GameObject* o = c.gameObject_;
    if (o == nullptr || !o->IsAlive() || !o->activeInHierarchy_) return;
    // Set before OnEnable runs: if the callback disables the component, DisableIfNeeded sees the
    // flag and pairs it with an OnDisable.
    c.enabledCalled_ = true;
    AddRunning(c);
    // Start happens once, however often the component is toggled. startQueued_ stops a second
    // queue entry when it is disabled and enabled again before its Start.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        World().pendingStart.push_back(&c);
    }
    Call(c, "OnEnable", [&c] { c.OnEnable(); });
}

// Does not test for liveness, because components already marked dead must still get their
// OnDisable. A waiting start entry stays queued, and RunStarts skips it while enabledCalled_ is
// false.
void Access::DisableIfNeeded(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    RemoveRunning(c);
    Call(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Access::AddRunning(Component& c) {
    auto& w = Raw();
    if (c.updateSlot_ >= 0) return;
    // updateSlot_ is the component's index in running, or negative when it is not there, so
    // removal needs no search.
    c.updateSlot_ = static_cast<int>(w.running.size());
    w.running.push_back(&c);
}

void Access::RemoveRunning(Component& c) {
    auto& w = Raw();
    if (c.updateSlot_ < 0) return;
    auto slot = static_cast<size_t>(c.updateSlot_);
    // Erasing would shift later entries, spoil their stored slots and make a pass in progress skip
    // one. The slot is blanked instead and CompactRunning closes the gap later.
    if (slot < w.running.size() && w.running[slot] == &c) w.running[slot] = nullptr;
    c.updateSlot_ = -1;
    w.runningHasGaps = true;
}

// Must run before a component is freed, since running and pendingStart hold plain pointers. The
// queue entry is nulled, not erased, because RunStarts may be indexing through it.
void Access::Forget(Component& c) {
    auto& w = Raw();
    RemoveRunning(c);
    if (c.startQueued_) {
        std::replace(w.pendingStart.begin(), w.pendingStart.end(), &c, static_cast<Component*>(nullptr));
        c.startQueued_ = false;
    }
}

// Closes gaps and keeps the order: A, null, B becomes A, B, and B's slot goes from 2 to 1. It
// waits while a pass is iterating, as moving entries would make that pass miss or repeat some.
void Access::CompactRunning() {
    auto& w = Raw();
    if (!w.runningHasGaps || w.iterating > 0) return;
    size_t out = 0;
    for (Component* c : w.running) {
        if (c == nullptr) continue;
        c->updateSlot_ = static_cast<int>(out);
        // The write index cannot overtake the read position, so filling the vector while walking
        // it loses no entry.
        w.running[out++] = c;
    }
    w.running.resize(out);
    w.runningHasGaps = false;
}

namespace {
// A recorded flip of one object's active state. The life record is checked before the pointer is
// followed, as an earlier callback may have destroyed the object.
struct ActiveChange {
    GameObject* object;
    std::shared_ptr<ObjectLife> life;
    bool active;
};
}  // namespace

// Call after a change to activeSelf_ or to the parent. It first records every object whose
// effective state flips, then runs Awake with OnEnable, or OnDisable, parents before children.
// Objects whose state stays the same get no callbacks.
void Access::RefreshActive(GameObject& root) {
    static auto* changeLists = new Scratch<ActiveChange>();
    static auto* compLists = new Scratch<std::pair<Component*, std::shared_ptr<ObjectLife>>>();
    Scratch<ActiveChange>::Use changeList(*changeLists);
    auto& changes = *changeList;
    // flags first, for the whole subtree, so callbacks see the finished state
    auto collect = [&changes](auto& self, GameObject& o, bool parentActive) -> void {
        if (!o.IsAlive()) return;
        // An object with activeSelf_ true under an inactive parent comes out inactive, and it
        // follows when that parent is shown.
        bool now = parentActive && o.activeSelf_;
        if (now == o.activeInHierarchy_) return;  // children follow their parent: unchanged too
        o.activeInHierarchy_ = now;
        changes::TreeChanged();
        // A count shows what the flag cannot: after a hide and a show activeInHierarchy_ is back
        // to true, but the epoch is one higher.
        if (!now) ++o.deactivationEpoch_;
        changes.push_back({&o, o.Life(), now});
        for (auto& child : o.children_) self(self, *child, now);
    };
    bool parentActive = root.parent_ == nullptr || root.parent_->activeInHierarchy_;
    collect(collect, root, parentActive);

    Scratch<std::pair<Component*, std::shared_ptr<ObjectLife>>>::Use compList(*compLists);
    auto& comps = *compList;
    for (auto& change : changes) {
        if (change.life->object == nullptr || !change.life->alive) continue;
        GameObject& o = *change.object;
        if (o.activeInHierarchy_ != change.active) continue;  // a callback turned it back and handled it
        comps.clear();
        // Works from a snapshot, because a callback may add or remove components and so reallocate
        // components_.
        for (auto& c : o.components_) comps.emplace_back(c.get(), c->Life());
        for (auto& [c, life] : comps) {
            if (life->object == nullptr || !life->alive) continue;
            if (change.active) {
                // a callback hid the object again: the rest wake on its next activation
                if (!o.activeInHierarchy_) break;
                Wake(*c);
                // Checked again because Awake itself may have hidden the object.
                if (o.activeInHierarchy_) EnableIfNeeded(*c);
            } else {
                DisableIfNeeded(*c);
            }
        }
    }
}

// Only sets flags; the objects stay linked in the tree until DestroyObjectNow detaches them. The
// epoch goes up just for objects that were still alive, so a repeated call does not count twice.
void Access::MarkSubtreeDead(GameObject& o) {
    changes::TreeChanged();
    if (o.IsAlive()) {
        o.MarkDead();
        ++o.deactivationEpoch_;
    }
    for (auto& c : o.components_) c->MarkDead();
    for (auto& child : o.children_) MarkSubtreeDead(*child);
}

// Objects without a parent are owned by the world's root list, so callers can treat both cases
// alike.
std::vector<std::unique_ptr<GameObject>>& Access::SiblingList(GameObject* parent) {
    return parent != nullptr ? parent->children_ : Raw().roots;
}

// Unlinks the object and hands its ownership to the caller, keeping the order of the siblings. It
// returns null if the object is not in its list, which Bury accepts.
std::unique_ptr<GameObject> Access::Detach(GameObject& o) {
    GameObject* parent = o.parent_;
    auto& list = SiblingList(parent);
    auto it = std::find_if(list.begin(), list.end(), [&o](const auto& p) { return p.get() == &o; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    o.parent_ = nullptr;
    // The cached world transform was worked out with the old parent.
    o.transform_->MarkWorldStale();
    changes::TreeChanged();
    if (parent != nullptr && parent->IsAlive()) parent->transform_->OnChildrenChanged();
    return owned;
}

namespace {
// Game code runs inside a frame from other modules' phases too (input, routines, tweens),
// often holding pointers to what it destroys: free only between frames and callbacks.
bool FreeAtOnce() {
    // Both tests are needed: a phase may be running with no component callback on the stack, and a
    // callback may run outside a phase.
    return Raw().callbackDepth == 0 && loop::CurrentPhase() == Phase::Count;
}
}  // namespace

// Takes objects that are already unlinked. The caller must treat the object as gone afterwards,
// since it may have been freed right here.
void Access::Bury(std::unique_ptr<GameObject> o) {
    if (!o) return;
    auto& w = Raw();
    if (FreeAtOnce()) {
        o.reset();
    } else {
        w.graveObjects.push_back(std::move(o));
    }
}

void Access::Bury(std::unique_ptr<Component> c) {
    if (!c) return;
    auto& w = Raw();
    if (FreeAtOnce()) {
        c.reset();
    } else {
        w.graveComponents.push_back(std::move(c));
    }
}

void Access::DrainGraves() {
    auto& w = Raw();
    // Inside a callback the graves are left for a later drain, as game code on the stack may still
    // hold pointers into them.
    if (w.callbackDepth != 0) return;
    // destructors may bury more
    while (!w.graveObjects.empty() || !w.graveComponents.empty()) {
        // Moved into locals so that a destructor which buries more appends to the member lists and
        // not to the one being cleared. The loop then picks up the new entries.
        auto objects = std::move(w.graveObjects);
        auto components = std::move(w.graveComponents);
        w.graveObjects.clear();
        w.graveComponents.clear();
        components.clear();
        objects.clear();
    }
}

// Marks the whole subtree dead, runs OnDisable across it, then OnDestroy, and only then detaches
// and buries the root. Every OnDisable thus comes before the first OnDestroy, while parent and
// child links are still in place.
void Access::DestroyObjectNow(GameObject& o) {
    if (o.destroying_) return;
    MarkSubtreeDead(o);
    static auto* trees = new Scratch<GameObject*>();
    Scratch<GameObject*>::Use treeList(*trees);
    auto& tree = *treeList;
    CollectSubtree(o, tree);
    // Set on the whole tree before any callback, so one that destroys the object or a child of it
    // again returns at the top.
    for (GameObject* t : tree) t->destroying_ = true;
    // a dying subtree is frozen (no re-parenting, no new components), so the pointers hold
    for (GameObject* t : tree) {
        for (auto& c : t->components_) DisableIfNeeded(*c);
    }
    for (GameObject* t : tree) {
        for (auto& owned : t->components_) {
            Component& c = *owned;
            // The component may have been destroyed on its own, or by a callback that destroyed a
            // parent meanwhile. The flag keeps OnDestroy to one call.
            if (c.destroyed_) continue;
            c.destroyed_ = true;
            Forget(c);
            // A component that was never woken, such as one on an object that was never active,
            // gets no OnDestroy.
            if (c.awoken_ && !c.isTransform_) Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
        }
    }
    Bury(Detach(o));
}

void Access::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.MarkDead();
    changes::TreeChanged();
    // Set before the callbacks, so a repeated destroy from OnDisable or OnDestroy ends at the
    // first check.
    c.destroyed_ = true;
    DisableIfNeeded(c);
    Forget(c);
    if (c.awoken_) Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
    GameObject* o = c.gameObject_;
    if (o == nullptr || o->destroying_) return;  // goes with its object
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    // The component may be freed here, so c must not be used after this.
    Bury(std::move(owned));
}

void Access::AttachTransform(GameObject& o, std::unique_ptr<Transform> t) {
    changes::TreeChanged();
    t->isTransform_ = true;
    // Counts as awake from the start, though Wake and EnableIfNeeded pass transforms by.
    t->awoken_ = true;
    t->gameObject_ = &o;
    o.transform_ = t.get();
    // The transform goes to the front of components_, ahead of the others.
    o.components_.insert(o.components_.begin(), std::move(t));
}

// Copies the live part of a tree without running lifecycle callbacks and without linking it into
// the world. remap pairs each original with its copy, and copied lists the new components other
// than transforms, parents first.
std::unique_ptr<GameObject> Access::CopyTree(const GameObject& src, ObjectRemap& remap,
                                             std::vector<Component*>& copied) {
    std::unique_ptr<GameObject> o(new GameObject(src.name_));
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    remap.Add(&src, o.get());
    auto t = src.transform_->CopyTransform();
    remap.Add(src.transform_, t.get());
    AttachTransform(*o, std::move(t));
    for (const auto& c : src.components_) {
        if (c->isTransform_ || !c->IsAlive()) continue;
        auto copy = ComponentRegistry::Copy(*c);
        // One component that cannot be copied does not stop the clone. It gets no remap entry and
        // later components are still copied.
        if (!copy) {
            std::string cls = ComponentRegistry::ClassNameOf(*c);
            log::Warning("Instantiate left out a component of " + src.name_ + " that cannot be copied" +
                         (cls.empty() ? std::string() : " (" + cls + ")"));
            continue;
        }
        copy->gameObject_ = o.get();
        remap.Add(c.get(), copy.get());
        copied.push_back(copy.get());
        o->components_.push_back(std::move(copy));
    }
    for (const auto& child : src.children_) {
        if (!child->IsAlive()) continue;
        auto ch = CopyTree(*child, remap, copied);
        ch->parent_ = o.get();
        o->children_.push_back(std::move(ch));
    }
    return o;
}

// The order matters: the full copy is built, linked, placed, told through OnCloned and activated
// last. Each OnCloned therefore gets a remap covering the entire tree, before activation wakes the
// copies.
GameObject* Access::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    World();
    if (!original.IsAlive()) {
        log::Error("Instantiate: the original " + original.name_ + " is destroyed");
        return nullptr;
    }
    if (parent != nullptr && !parent->IsAlive()) {
        log::Error("Instantiate: the parent " + parent->name_ + " is destroyed");
        return nullptr;
    }
    ObjectRemap remap;
    std::vector<Component*> copied;
    auto copy = CopyTree(original, remap, copied);
    GameObject* raw = copy.get();
    raw->parent_ = parent;
    SiblingList(parent).push_back(std::move(copy));
    changes::TreeChanged();
    // Done after the parent is linked, so the original's world values are applied under the new
    // parent. Otherwise the transform stays as CopyTransform made it.
    if (worldPositionStays) {
        raw->transform_->SetPosition(original.transform_->Position());
        raw->transform_->SetRotation(original.transform_->Rotation());
        // The 3x3 part of the matrix carries rotation and scale but no translation.
        KeepWorldScale(*raw->transform_, glm::mat3(original.transform_->LocalToWorldMatrix()));
    }
    if (parent != nullptr) parent->transform_->OnChildrenChanged();
    for (Component* c : copied) {
        Call(*c, "OnCloned", [c, &remap] { c->OnCloned(remap); });
    }
    RefreshActive(*raw);
    return raw;
}

void Access::RunStarts() {
    auto& w = Raw();
    // grows while it runs: a Start that creates objects gets theirs started this frame too
    for (size_t i = 0; i < w.pendingStart.size(); ++i) {  // NOLINT(modernize-loop-convert)
        Component* c = w.pendingStart[i];
        if (c == nullptr) continue;
        // Cleared even if the component is skipped below. One that was disabled before its Start
        // can then be queued again when it is next enabled.
        c->startQueued_ = false;
        if (!c->IsAlive() || c->started_ || !c->enabledCalled_) continue;
        c->started_ = true;
        Call(*c, "Start", [c] { c->Start(); });
    }
    w.pendingStart.clear();
}

void Access::RunFixedUpdates() {
    auto& w = Raw();
    CompactRunning();
    // Holds off compaction, so slots keep their places even if a callback starts another pass.
    ++w.iterating;
    // With three entries, if the first disables the third, slot 2 turns null and is skipped.
    // Enabled again, that component lands in slot 3, beyond n.
    const size_t n = w.running.size();  // those enabled during the pass wait for the next
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.running[i];
        if (c == nullptr || !c->started_ || !c->IsAlive()) continue;
        Call(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    --w.iterating;
}

// Same walk as RunFixedUpdates. Components that are enabled but not yet started are passed over
// until RunStarts has reached them.
void Access::RunUpdates() {
    auto& w = Raw();
    CompactRunning();
    ++w.iterating;
    const size_t n = w.running.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.running[i];
        if (c == nullptr || !c->started_ || !c->IsAlive()) continue;
        Call(*c, "Update", [c] { c->Update(); });
    }
    --w.iterating;
}

// Reaches enabled components, including those whose Start has not run yet, unlike the update
// passes. Disabled ones are not told.
void Access::Broadcast(bool quit, bool focused) {
    auto& w = World();
    CompactRunning();
    ++w.iterating;
    const size_t n = w.running.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = w.running[i];
        if (c == nullptr || !c->IsAlive()) continue;
        if (quit) {
            Call(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        } else {
            Call(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
        }
    }
    --w.iterating;
}

// Turns expired timers into ordinary destroys first, so they go in this same pass, then works
// through the queue and frees what was buried.
void Access::RunDestroys() {
    auto& w = Raw();
    if (!w.delayedDestroy.empty()) {
        const double now = Time::TimeSinceStart();
        for (size_t i = 0; i < w.delayedDestroy.size();) {
            DelayedDestroy& d = w.delayedDestroy[i];
            // The target went some other way before its time was up, so the timer is dropped.
            if (d.life->object == nullptr || !d.life->alive) {
                w.delayedDestroy.erase(w.delayedDestroy.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (d.due <= now) {
                // Target and kind are copied out first, because the erase leaves d referring to
                // another entry or to none. The index stays put, as the next entry has moved into
                // this position.
                Object* target = d.life->object;
                bool isObject = d.isObject;
                w.delayedDestroy.erase(w.delayedDestroy.begin() + static_cast<std::ptrdiff_t>(i));
                if (isObject) {
                    eng::Destroy(static_cast<GameObject*>(target));
                } else {
                    eng::Destroy(static_cast<Component*>(target));
                }
                continue;
            }
            ++i;
        }
    }
    // Callbacks may call Destroy again. Those requests go to pendingDestroy while destroyScratch
    // is being walked, and the loop handles them in the same frame.
    while (!w.pendingDestroy.empty()) {
        // swap keeps both buffers, so a frame that destroys nothing allocates nothing
        w.destroyScratch.swap(w.pendingDestroy);
        for (auto& p : w.destroyScratch) {
            // The target may have been freed along with its parent. Liveness is no use as a test
            // here, since Destroy marks its target dead before queueing it.
            if (p.life->object == nullptr) continue;
            if (p.isObject) {
                DestroyObjectNow(*static_cast<GameObject*>(p.life->object));
            } else {
                DestroyComponentNow(*static_cast<Component*>(p.life->object));
            }
        }
        w.destroyScratch.clear();
    }
    DrainGraves();
}

void Access::RunSceneLoad() {
    auto& w = Raw();
    if (!w.loadPending) return;
    // The request is taken off before the load runs, so a LoadScene call from the builder or a
    // listener stays pending instead of being wiped.
    w.loadPending = false;
    std::string name = std::move(w.pendingScene);
    w.pendingScene.clear();
    ApplyLoad(name);
}

// An unknown name leaves the current scene as it is. Otherwise the old roots are destroyed and
// freed before the builder runs, so the two scenes do not overlap except for kept roots.
void Access::ApplyLoad(const std::string& name) {
    auto& w = World();
    auto it = w.scenes.find(name);
    if (it == w.scenes.end()) {
        log::Error("scene not found: " + name);
        return;
    }
    // Collected first, because each destroy removes an entry from roots. A life may be empty by
    // its turn if another root's callback destroyed that object.
    std::vector<std::shared_ptr<ObjectLife>> doomed;
    for (auto& root : w.roots) {
        if (!root->keepOnLoad_) doomed.push_back(root->Life());
    }
    for (auto& life : doomed) {
        if (life->object == nullptr) continue;
        DestroyObjectNow(*static_cast<GameObject*>(life->object));
    }
    DrainGraves();
    // Set before building, so ActiveSceneName already gives the new name inside the builder.
    w.activeScene = name;
    auto builder = it->second;  // the builder may register scenes
    Guarded([&name] { return "building scene " + name; }, builder);
    // A copy lets listeners add or remove listeners while being called. One removed during this
    // round is still called, and one added waits for the next load.
    auto listeners = w.loadedListeners;
    for (auto& entry : listeners) {
        Guarded("scene loaded listener", [&] { entry.second(name); });
    }
}

// Destroys every root, including those kept across scene loads, then returns the world to a fresh
// state.
void Access::TearDown() {
    auto& w = Raw();
    // callbacks may create objects while they go; give up on callbacks after a while
    for (int round = 0; round < 100 && !w.roots.empty(); ++round) {
        std::vector<std::shared_ptr<ObjectLife>> all;
        for (auto& root : w.roots) all.push_back(root->Life());
        for (auto& life : all) {
            if (life->object != nullptr) DestroyObjectNow(*static_cast<GameObject*>(life->object));
        }
    }
    // DrainGraves returns early at any other depth and would leave the buried objects unfreed.
    w.callbackDepth = 0;
    DrainGraves();
    // Objects that outlast the rounds are freed without OnDestroy. The lists of plain pointers are
    // emptied first so that none points at freed memory.
    std::vector<std::unique_ptr<GameObject>> leftover = std::move(w.roots);
    w.roots.clear();
    w.running.clear();
    w.pendingStart.clear();
    leftover.clear();
    w.hooks.Remove();
    // Also drops registered scenes, listeners, timers and any pending load.
    w = WorldState();
    changes::TreeChanged();
}

}  // namespace scene_detail

using scene_detail::Access;
using scene_detail::World;

// Without a positive delay the object and its subtree count as dead at once, so a second call does
// nothing. With a delay it lives on: 2.5 at time 10 gives 12.5, and it goes in the first Destroy
// phase at or after that.
void Destroy(GameObject* object, float delaySeconds) {
    auto& w = World();
    if (object == nullptr || !object->IsAlive()) return;
    if (delaySeconds > 0.0f) {
        w.delayedDestroy.push_back({object->Life(), true, Time::TimeSinceStart() + delaySeconds});
        return;
    }
    Access::MarkSubtreeDead(*object);
    w.pendingDestroy.push_back({object->Life(), true});
}

void Destroy(Component* component, float delaySeconds) {
    auto& w = World();
    if (component == nullptr || !component->IsAlive()) return;
    // The object keeps a plain pointer to its transform and uses it until the object itself is
    // gone.
    if (dynamic_cast<Transform*>(component) != nullptr) {
        log::Error("a Transform cannot be destroyed apart from its object");
        return;
    }
    if (delaySeconds > 0.0f) {
        w.delayedDestroy.push_back({component->Life(), false, Time::TimeSinceStart() + delaySeconds});
        return;
    }
    Access::MarkDead(*component);
    w.pendingDestroy.push_back({component->Life(), false});
}

// Runs the callbacks within this call. There is no liveness test, so an object already queued by
// Destroy is finished early; its memory still waits if a phase or callback is running.
void DestroyImmediate(GameObject* object) {
    World();
    if (object == nullptr) return;
    Access::DestroyObjectNow(*object);
}

void DestroyImmediate(Component* component) {
    World();
    if (component == nullptr) return;
    if (dynamic_cast<Transform*>(component) != nullptr) {
        log::Error("a Transform cannot be destroyed apart from its object");
        return;
    }
    Access::DestroyComponentNow(*component);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    return Access::Instantiate(original, parent, worldPositionStays);
}

// Scene loading looks at the flag on roots only, so it is set on the topmost ancestor, and that
// whole tree survives.
void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || !object->IsAlive()) return;
    GameObject* root = object;
    while (root->Parent() != nullptr) root = root->Parent();
    Access::KeepOnLoad(*root);
}

void SendApplicationFocus(bool focused) {
    Access::Broadcast(false, focused);
}
// The focus value is not read when quit is true.
void SendApplicationQuit() {
    Access::Broadcast(true, false);
}

namespace scene {

// Counts inactive objects too. A dead object is skipped together with its children, even while it
// still hangs in the tree.
int ObjectCount() {
    int count = 0;
    auto visit = [&count](auto& self, const GameObject& o) -> void {
        if (!o.IsAlive()) return;
        ++count;
        for (int i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
    };
    for (auto& root : World().roots) visit(visit, *root);
    return count;
}

void EnsureHooks() {
    World();
}

// Registering a name again replaces the earlier builder.
void RegisterScene(std::string name, SceneBuilder builder) {
    World().scenes[std::move(name)] = std::move(builder);
}

bool HasScene(std::string_view name) {
    auto& scenes = World().scenes;
    return scenes.find(std::string(name)) != scenes.end();
}

// Only records the request, and the scene changes later. A second call before then replaces the
// first, while an unknown name leaves an earlier request in place.
bool LoadScene(std::string_view name) {
    auto& w = World();
    if (!HasScene(name)) {
        log::Error("scene not found: " + std::string(name));
        return false;
    }
    w.pendingScene = std::string(name);
    w.loadPending = true;
    return true;
}

// Loads within this call instead of waiting for the phase, so pointers to objects of the old scene
// must not be used afterwards. Without a request it does nothing.
void ApplyPendingLoad() {
    Access::RunSceneLoad();
}
bool LoadPending() {
    return World().loadPending;
}
// The reference follows the world's state and shows the new name after a load; copy it to keep the
// old one.
const std::string& ActiveSceneName() {
    return World().activeScene;
}

// Listeners are called in the order they were added. Keep the id, as it is the only handle for
// removal.
int AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    auto& w = World();
    int id = w.nextListenerId++;
    w.loadedListeners.emplace_back(id, std::move(listener));
    return id;
}

// An unknown id removes nothing.
void RemoveSceneLoadedListener(int id) {
    auto& l = World().loadedListeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

}  // namespace scene
}  // namespace eng
