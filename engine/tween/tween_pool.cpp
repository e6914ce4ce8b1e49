// The slot pool behind the handles: slots are reused, and a slot's generation tells a stale
// handle from the tween now in it.

#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/tween/tween_detail.h"

namespace eng::tween::detail {

void FreePendingIfIdle() {
    auto& s = S();
    if (s.callbackDepth > 0 || s.updating) return;
    for (std::uint32_t slot : s.pendingFree) {
        Node& n = At(slot);
        const std::uint32_t generation = n.generation;
        // the lists keep their storage for the slot's next tween
        std::vector<SequenceItem> items = std::move(n.items);
        std::vector<TweenAwaiter*> waiters = std::move(n.waiters);
        std::vector<glm::vec3> pathPoints = std::move(n.pathPoints);
        std::vector<float> pathLengths = std::move(n.pathLengths);
        items.clear();
        waiters.clear();
        pathPoints.clear();
        pathLengths.clear();
        n = Node{};
        n.slot = slot;
        n.generation = generation;
        n.items = std::move(items);
        n.waiters = std::move(waiters);
        n.pathPoints = std::move(pathPoints);
        n.pathLengths = std::move(pathLengths);
        s.freeSlots.push_back(slot);
    }
    s.pendingFree.clear();
}

void WakeWaiters(Node& n, bool completed) {
    while (!n.waiters.empty()) {
        TweenAwaiter* w = n.waiters.back();
        n.waiters.pop_back();
        Guard guard;
        w->Finish(completed);
    }
}

void KillNode(Node& n) {
    if (!n.alive) return;
    n.alive = false;
    n.playing = false;
    if (++n.generation == 0) n.generation = 1;
    S().pendingFree.push_back(n.slot);
    for (auto& item : n.items) {
        if (item.child != 0) KillNode(At(item.child));
    }
    WakeWaiters(n, n.completeFired);
}

namespace {

void Teardown() {
    auto& s = S();
    s.hooks.Remove();
    s = State{};
}

}  // namespace

void EnsureInstalled() {
    auto& s = S();
    s.hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Tweens, [] { UpdateAll(); }); });
    if (!s.teardownRegistered) {
        s.teardownRegistered = true;
        teardown::Register([] { Teardown(); });
    }
}

Node& NewNode(std::uint32_t* slot) {
    EnsureInstalled();
    auto& s = S();
    FreePendingIfIdle();
    if (s.nodes.empty()) s.nodes.push_back(nullptr);
    std::uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.nodes.size());
        s.nodes.push_back(std::make_unique<Node>());
        s.nodes.back()->slot = index;
    }
    Node& n = At(index);
    n.alive = true;
    s.active.push_back({index, n.generation});
    *slot = index;
    return n;
}

Node* Get(std::uint32_t slot, std::uint32_t generation) {
    auto& s = S();
    if (generation == 0 || slot == 0 || slot >= s.nodes.size()) return nullptr;
    Node* n = s.nodes[slot].get();
    if (n == nullptr || !n->alive || n->generation != generation) return nullptr;
    return n;
}

void SetTarget(Node& node, const Object* target) {
    node.hasTarget = target != nullptr;
    node.targetKey = target;
    node.targetLife = target != nullptr ? std::weak_ptr<ObjectLife>(target->Life()) : std::weak_ptr<ObjectLife>();
}

}  // namespace eng::tween::detail
