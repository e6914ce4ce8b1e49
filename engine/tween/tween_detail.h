#pragma once

// Shared by the tween manager's sources only (curves, pool, timing, handles).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/tween/tween_node.h"

namespace eng::tween::detail {

struct ActiveEntry {
    std::uint32_t slot;
    std::uint32_t generation;
};

struct State {
    std::vector<std::unique_ptr<Node>> nodes;  // slot 0 stays empty: handles of 0 are "no tween"
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> pendingFree;
    std::vector<ActiveEntry> active;  // top-level tweens, oldest first
    int callbackDepth = 0;
    bool updating = false;
    bool teardownRegistered = false;
    loop::ModuleHooks hooks;
};

inline State& S() {
    static State state;
    return state;
}

inline Node& At(std::uint32_t slot) { return *S().nodes[slot]; }

// Everything that may run game code (callbacks, getters, setters, awaiting
// tasks) runs inside this, so a tween killed meanwhile keeps its memory until
// nothing of it is on the stack.
struct Guard {
    Guard() { ++S().callbackDepth; }
    ~Guard() { --S().callbackDepth; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

// The top-level tween being driven; a callback may kill it.
struct Ctx {
    Node* root;
    std::uint32_t generation;
    bool Alive() const { return root->alive && root->generation == generation; }
};

inline bool TargetDead(const Node& n) {
    if (!n.hasTarget) return false;
    auto life = n.targetLife.lock();
    return !life || !life->alive;
}

// Frame times summed in floats fall a hair short (50 frames of 0.02 s make
// 0.99999994 s); a time this close to its mark counts as reached, so a tween
// ends on the frame its time is up. Far below any frame time.
constexpr float kTimeSlack = 1e-4f;

inline int LoopCount(const Node& n) { return n.loops < 0 ? -1 : std::max(1, n.loops); }
inline float Total(const Node& n) {
    return n.loops < 0 ? std::numeric_limits<float>::infinity() : n.duration * static_cast<float>(LoopCount(n));
}
inline float Span(const Node& n) { return n.delay + (n.loops < 0 ? n.duration : Total(n)); }

// Curves (tween_curves.cpp): a value tween reads its start, then writes its value at a time.
// False when the getter or setter failed: the tween dies silently.
bool Capture(Node& n);
bool Apply(Node& n, float pos);

// The slot pool (tween_pool.cpp).
void EnsureInstalled();
void FreePendingIfIdle();
void WakeWaiters(Node& n, bool completed);
void KillNode(Node& n);

// Timing of tweens and sequences (tween_timing.cpp).
void UpdateAll();
bool Goto(Node& n, float pos, const Ctx& ctx);
void CompleteNode(Node& n);
void RestartNode(Node& n);
bool AddItem(Node* seq, Tween tween, float start, bool appendToEnd, bool join);
void AddCallback(Node* seq, float at, std::function<void()> fn);

}  // namespace eng::tween::detail
