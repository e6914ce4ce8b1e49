#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_node.h"

namespace eng::tween {
namespace detail {

namespace {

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

State& S() {
    static State state;
    return state;
}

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

std::string What(const std::exception& e) { return e.what(); }

void Call(std::function<void()>& slot) {
    if (!slot) return;
    Guard guard;
    // moved out while it runs, so a callback that replaces itself is safe
    auto fn = std::move(slot);
    try {
        fn();
    } catch (const std::exception& e) {
        log::Error("tween callback failed: " + What(e));
    } catch (...) {
        log::Error("tween callback failed");
    }
    if (!slot) slot = std::move(fn);
}

bool TargetDead(const Node& n) {
    if (!n.hasTarget) return false;
    auto life = n.targetLife.lock();
    return !life || !life->alive;
}

// Frame times summed in floats fall a hair short (50 frames of 0.02 s make
// 0.99999994 s); a time this close to its mark counts as reached, so a tween
// ends on the frame its time is up. Far below any frame time.
constexpr float kTimeSlack = 1e-4f;

int LoopCount(const Node& n) { return n.loops < 0 ? -1 : std::max(1, n.loops); }
float Total(const Node& n) {
    return n.loops < 0 ? std::numeric_limits<float>::infinity() : n.duration * static_cast<float>(LoopCount(n));
}
float Span(const Node& n) { return n.delay + (n.loops < 0 ? n.duration : Total(n)); }

glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

glm::vec3 CatmullRom(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * b) + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (-a + 3.0f * b - 3.0f * c + d) * t3);
}

glm::vec3 PathPoint(const std::vector<glm::vec3>& p, int segment, float t) {
    const int last = static_cast<int>(p.size()) - 1;
    auto at = [&](int i) -> glm::vec3 {
        if (i < 0) return 2.0f * p[0] - p[1];  // mirrored ends keep the ends straight
        if (i > last) return 2.0f * p[last] - p[last - 1];
        return p[i];
    };
    return CatmullRom(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), t);
}

void BuildPath(Node& n) {
    n.pathPoints.clear();
    n.pathPoints.push_back(glm::vec3(n.startValue));
    for (const auto& w : n.waypoints) n.pathPoints.push_back(w);
    n.pathLengths.clear();
    n.pathLengths.push_back(0.0f);
    const int segments = static_cast<int>(n.pathPoints.size()) - 1;
    const int res = std::max(1, n.resolution);
    glm::vec3 prev = n.pathPoints[0];
    for (int s = 0; s < segments; ++s) {
        for (int j = 1; j <= res; ++j) {
            glm::vec3 pt = PathPoint(n.pathPoints, s, static_cast<float>(j) / static_cast<float>(res));
            n.pathLengths.push_back(n.pathLengths.back() + glm::length(pt - prev));
            prev = pt;
        }
    }
}

// Even speed along the curve: the eased progress is a share of its length.
glm::vec3 PathAt(const Node& n, float e) {
    const auto& p = n.pathPoints;
    if (p.size() < 2) return p.empty() ? glm::vec3(0.0f) : p[0];
    e = std::clamp(e, 0.0f, 1.0f);
    const float total = n.pathLengths.back();
    const int res = std::max(1, n.resolution);
    if (total <= 0.0f) return p.back();
    const float want = e * total;
    auto it = std::lower_bound(n.pathLengths.begin(), n.pathLengths.end(), want);
    int sample = static_cast<int>(it - n.pathLengths.begin());
    if (sample <= 0) return p[0];
    if (sample >= static_cast<int>(n.pathLengths.size())) return p.back();
    const float a = n.pathLengths[sample - 1];
    const float b = n.pathLengths[sample];
    const float f = b > a ? (want - a) / (b - a) : 0.0f;
    const int index = sample - 1;
    const int segment = index / res;
    const float t = (static_cast<float>(index % res) + f) / static_cast<float>(res);
    return PathPoint(p, segment, t);
}

// Keys evenly spaced; odd keys swing out, even keys back (scaled by the
// elasticity), shrinking to nothing at the end.
glm::vec3 PunchOffset(const Node& n, float p) {
    const int keys = std::max(2, static_cast<int>(static_cast<float>(n.vibrato) * n.duration));
    const glm::vec3 punch(n.endValue);
    auto key = [&](int k) -> glm::vec3 {
        if (k <= 0 || k >= keys) return glm::vec3(0.0f);
        const float decay = static_cast<float>(keys - k) / static_cast<float>(keys - 1);
        return (k % 2 == 1) ? punch * decay : -punch * decay * n.elasticity;
    };
    p = std::clamp(p, 0.0f, 1.0f);
    const float x = p * static_cast<float>(keys);
    const int i = std::min(static_cast<int>(x), keys - 1);
    const float f = x - static_cast<float>(i);
    return glm::mix(key(i), key(i + 1), f);
}

bool Capture(Node& n) {
    if (n.interp == Interp::None) return true;
    Guard guard;
    try {
        n.startValue = n.getter();
    } catch (const std::exception& e) {
        log::Error("tween failed to read its start: " + What(e));
        return false;
    } catch (...) {
        return false;
    }
    switch (n.interp) {
        case Interp::Lerp:
        case Interp::Euler: n.change = n.relative ? n.endValue : n.endValue - n.startValue; break;
        case Interp::Shortest:
            if (n.relative) n.endValue = FromQuat(ToQuat(n.startValue) * ToQuat(n.endValue));
            break;
        case Interp::LocalAxisAdd: n.change = n.endValue; break;
        case Interp::Path: BuildPath(n); break;
        default: break;
    }
    return true;
}

// Writes the value of a value tween at `pos` (time since its delay).
bool Apply(Node& n, float pos) {
    if (n.interp == Interp::None) return true;
    const int loops = LoopCount(n);
    int cycle = 0;
    float p = 1.0f;
    if (n.duration > 0.0f) {
        if (loops >= 0 && pos >= Total(n)) {
            cycle = loops - 1;
        } else {
            cycle = static_cast<int>(std::floor(pos / n.duration));
            p = (pos - static_cast<float>(cycle) * n.duration) / n.duration;
        }
    } else if (loops >= 0) {
        cycle = loops - 1;
    }
    if (n.loopType == LoopType::Yoyo && cycle % 2 == 1) p = 1.0f - p;
    const float e = (n.interp == Interp::Punch && n.ease == Ease::Unset) ? p : Evaluate(n.ease, p);
    const float k = n.loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;

    glm::vec4 v{0.0f};
    switch (n.interp) {
        case Interp::Lerp:
        case Interp::Euler: v = n.startValue + n.change * (k + e); break;
        case Interp::Shortest: v = FromQuat(glm::slerp(ToQuat(n.startValue), ToQuat(n.endValue), e)); break;
        case Interp::LocalAxisAdd:
            v = FromQuat(ToQuat(n.startValue) * EulerToQuat(glm::vec3(n.change) * (k + e)));
            break;
        case Interp::Path: v = glm::vec4(PathAt(n, e), 0.0f); break;
        case Interp::Punch: v = n.startValue + glm::vec4(PunchOffset(n, e), 0.0f); break;
        case Interp::None: return true;
    }
    Guard guard;
    try {
        n.setter(v);
    } catch (const std::exception& e) {
        log::Error("tween failed to write: " + What(e));
        return false;
    } catch (...) {
        return false;
    }
    return true;
}

Node& At(std::uint32_t slot) { return *S().nodes[slot]; }

void FreePendingIfIdle() {
    auto& s = S();
    if (s.callbackDepth > 0 || s.updating) return;
    for (std::uint32_t slot : s.pendingFree) {
        Node& n = At(slot);
        const std::uint32_t generation = n.generation;
        n = Node{};
        n.slot = slot;
        n.generation = generation;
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

bool Goto(Node& n, float pos, const Ctx& ctx);

// Puts a node at the values it had at `pos` (yoyo's way back, rewinds); no
// callbacks. Steps not reached yet go back to their start, latest first, then
// the reached ones play up to `pos` in order, so the latest step wins.
bool ApplyStatic(Node& n, float pos) {
    if (!n.captured) return true;
    if (TargetDead(n)) return false;
    if (!n.isSequence) return Apply(n, std::clamp(pos, 0.0f, Total(n)));
    const float local = std::clamp(pos, 0.0f, n.duration);
    for (auto it = n.items.rbegin(); it != n.items.rend(); ++it) {
        if (it->child == 0) continue;
        Node& c = At(it->child);
        if (it->start + c.delay > local && !ApplyStatic(c, 0.0f)) return false;
    }
    for (auto& item : n.items) {
        if (item.child == 0) continue;
        Node& c = At(item.child);
        const float lt = local - item.start - c.delay;
        if (lt >= 0.0f && !ApplyStatic(c, lt)) return false;
    }
    return true;
}

void ResetRun(Node& n);

// The steps of a sequence play again: for its next loop, or a restart.
void ResetItems(Node& n) {
    for (auto& item : n.items) {
        item.done = false;
        if (item.child != 0) ResetRun(At(item.child));
    }
}

void ResetRun(Node& n) {
    n.startFired = false;
    n.completeFired = false;
    n.position = 0.0f;
    n.cycle = 0;
    n.local = 0.0f;
    ResetItems(n);
}

bool Rewind(Node& n) { return ApplyStatic(n, 0.0f); }

bool PlayForward(Node& n, float local, const Ctx& ctx) {
    for (auto& item : n.items) {
        if (item.start > local) break;
        if (item.done) continue;
        if (item.child == 0) {
            item.done = true;
            Call(item.callback);
            if (!ctx.Alive()) return true;
            continue;
        }
        Node& c = At(item.child);
        // at the end of the loop every step has ended, though start + duration may not add up in floats
        const float lt = local >= n.duration ? std::numeric_limits<float>::infinity() : local - item.start - c.delay;
        if (lt < 0.0f) continue;
        if (!Goto(c, lt, ctx)) return false;
        if (!ctx.Alive()) return true;
        if (c.completeFired) item.done = true;
    }
    return true;
}

bool AdvanceSequence(Node& n, float delta, const Ctx& ctx) {
    const float d = n.duration;
    if (d <= 0.0f) return PlayForward(n, 0.0f, ctx);
    const int loops = LoopCount(n);
    float remaining = std::max(0.0f, delta);
    for (;;) {
        const bool backward = n.loopType == LoopType::Yoyo && n.cycle % 2 == 1;
        const float toEnd = d - n.local;
        const float step = std::min(remaining, toEnd);
        // land on the end exactly: local + (d - local) can fall a hair short in floats
        n.local = step >= toEnd ? d : n.local + step;
        remaining -= step;
        if (backward) {
            if (!ApplyStatic(n, d - n.local)) return false;
        } else {
            if (!PlayForward(n, n.local, ctx)) return false;
            if (!ctx.Alive()) return true;
        }
        if (n.local < d) break;
        const bool more = loops < 0 || n.cycle + 1 < loops;
        if (!more) break;
        if (remaining <= 0.0f) break;  // the end of this loop shows; the next begins with the next advance
        ++n.cycle;
        n.local = 0.0f;
        const bool nextBackward = n.loopType == LoopType::Yoyo && n.cycle % 2 == 1;
        if (!nextBackward && n.loopType != LoopType::Yoyo && !Rewind(n)) return false;
        ResetItems(n);
    }
    return true;
}

// Drives a node to `pos` (time since its delay). False when it must die
// silently: its target is gone or its value could not be read or written.
bool Goto(Node& n, float pos, const Ctx& ctx) {
    if (TargetDead(n)) return false;
    if (!n.captured) {
        if (!Capture(n)) return false;
        n.captured = true;
    }
    if (!n.startFired) {
        n.startFired = true;
        Call(n.onStart);
        if (!ctx.Alive()) return true;
        if (TargetDead(n)) return false;  // the callback took the target away: write nothing
    }
    const float total = Total(n);
    pos = pos >= total - kTimeSlack ? total : pos;
    if (n.isSequence) {
        // at its end it plays every step to the end, whatever the rounding of the frame times
        const float delta = pos >= total ? std::numeric_limits<float>::infinity() : pos - n.position;
        n.position = pos;
        if (!AdvanceSequence(n, delta, ctx)) return false;
        if (!ctx.Alive()) return true;
    } else {
        n.position = pos;
        if (!Apply(n, pos)) return false;
    }
    Call(n.onUpdate);
    if (!ctx.Alive()) return true;
    if (n.loops >= 0 && pos >= total && !n.completeFired) {
        n.completeFired = true;
        Call(n.onComplete);
        if (!ctx.Alive()) return true;
        WakeWaiters(n, true);
        if (!ctx.Alive()) return true;
        // unless the callback or an awaiting task restarted it: then it plays on
        if (!n.nested && n.completeFired) {
            n.playing = false;
            if (n.autoKill) KillNode(n);
        }
    }
    return true;
}

void Advance(Node& n, float dt) {
    Ctx ctx{&n, n.generation};
    if (TargetDead(n)) {
        KillNode(n);
        return;
    }
    if (n.delayElapsed < n.delay) {
        n.delayElapsed += dt;
        if (n.delayElapsed < n.delay - kTimeSlack) return;
        dt = std::max(0.0f, n.delayElapsed - n.delay);
        n.delayElapsed = n.delay;
    }
    if (!Goto(n, n.position + dt, ctx) && ctx.Alive()) KillNode(n);
}

void UpdateAll() {
    auto& s = S();
    s.updating = true;
    const std::size_t count = s.active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ActiveEntry entry = s.active[i];
        Node& n = At(entry.slot);
        if (!n.alive || n.generation != entry.generation || n.nested || !n.playing) continue;
        Advance(n, n.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    s.updating = false;
    std::erase_if(s.active, [&](const ActiveEntry& e) {
        const Node& n = At(e.slot);
        return !n.alive || n.generation != e.generation || n.nested;
    });
    FreePendingIfIdle();
}

void Teardown() {
    auto& s = S();
    s.hooks.Remove();
    s = State{};
}

void EnsureInstalled() {
    auto& s = S();
    s.hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Tweens, [] { UpdateAll(); }); });
    if (!s.teardownRegistered) {
        s.teardownRegistered = true;
        teardown::Register([] { Teardown(); });
    }
}

}  // namespace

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

namespace {

void CompleteNode(Node& n) {
    Ctx ctx{&n, n.generation};
    if (n.loops < 0) {
        const float cycle = n.duration > 0.0f ? std::floor(n.position / n.duration) : 0.0f;
        n.loops = static_cast<int>(cycle) + 1;
        n.endlessCut = true;
    }
    n.delayElapsed = n.delay;
    if (!Goto(n, Total(n), ctx) && ctx.Alive()) KillNode(n);
    FreePendingIfIdle();
}

void RestartNode(Node& n) {
    if (n.endlessCut) {
        n.loops = -1;
        n.endlessCut = false;
    }
    n.delayElapsed = 0.0f;
    n.playing = true;
    if (!Rewind(n)) {
        KillNode(n);
        return;
    }
    ResetRun(n);
}

template <typename F>
int ForTarget(const Object* target, F&& act) {
    if (target == nullptr) return 0;
    auto& s = S();
    int hits = 0;
    const std::size_t count = s.active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ActiveEntry e = s.active[i];
        Node* n = Get(e.slot, e.generation);
        // a dead target's tweens are on their way out; a new object may have its address
        if (n == nullptr || n->nested || !n->hasTarget || n->targetKey != target || TargetDead(*n)) continue;
        ++hits;
        act(*n);
    }
    FreePendingIfIdle();
    return hits;
}

bool AddItem(Node* seq, Tween tween, float start, bool appendToEnd, bool join) {
    if (seq == nullptr) return false;
    Node* child = Get(tween.Slot(), tween.Generation());
    if (child == nullptr) return false;
    if (seq->startFired || seq->captured) {
        log::Warning("tween: a sequence cannot change once it has started");
        return false;
    }
    if (child->nested || child == seq) {
        log::Warning("tween: a tween can be put into one sequence only");
        return false;
    }
    if (appendToEnd) start = seq->duration;
    if (join) start = seq->lastInsert;
    child->nested = true;
    child->playing = true;
    if (child->loops < 0) child->loops = 1;
    SequenceItem item;
    item.child = child->slot;
    item.start = std::max(0.0f, start);
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), item.start,
                                [](float t, const SequenceItem& i) { return t < i.start; });
    seq->items.insert(pos, std::move(item));
    seq->duration = std::max(seq->duration, std::max(0.0f, start) + Span(*child));
    seq->lastInsert = std::max(0.0f, start);
    return true;
}

void AddCallback(Node* seq, float at, std::function<void()> fn) {
    if (seq == nullptr) return;
    if (seq->startFired || seq->captured) {
        log::Warning("tween: a sequence cannot change once it has started");
        return;
    }
    SequenceItem item;
    item.start = std::max(0.0f, at);
    item.callback = std::move(fn);
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), item.start,
                                [](float t, const SequenceItem& i) { return t < i.start; });
    seq->items.insert(pos, std::move(item));
    seq->duration = std::max(seq->duration, item.start);
}

}  // namespace
}  // namespace detail

// Handles.

template <typename Self>
bool Controls<Self>::IsActive() const {
    return detail::Get(slot_, generation_) != nullptr;
}
template <typename Self>
bool Controls<Self>::IsPlaying() const {
    auto* n = detail::Get(slot_, generation_);
    return n != nullptr && n->playing && !n->completeFired;
}
template <typename Self>
bool Controls<Self>::IsComplete() const {
    auto* n = detail::Get(slot_, generation_);
    return n != nullptr && n->completeFired;
}
template <typename Self>
float Controls<Self>::Duration() const {
    auto* n = detail::Get(slot_, generation_);
    return n != nullptr ? n->duration : 0.0f;
}
template <typename Self>
float Controls<Self>::Elapsed() const {
    auto* n = detail::Get(slot_, generation_);
    return n != nullptr ? n->position : 0.0f;
}
template <typename Self>
Self& Controls<Self>::SetEase(Ease ease) {
    if (auto* n = detail::Get(slot_, generation_)) n->ease = ease;
    return self();
}
template <typename Self>
Self& Controls<Self>::SetDelay(float seconds) {
    if (auto* n = detail::Get(slot_, generation_)) n->delay = std::max(0.0f, seconds);
    return self();
}
template <typename Self>
Self& Controls<Self>::SetLoops(int loops, LoopType type) {
    if (auto* n = detail::Get(slot_, generation_)) {
        n->loops = loops < 0 ? -1 : std::max(1, loops);
        n->endlessCut = false;
        if (n->nested && n->loops < 0) n->loops = 1;
        n->loopType = type;
    }
    return self();
}
template <typename Self>
Self& Controls<Self>::SetAutoKill(bool autoKill) {
    if (auto* n = detail::Get(slot_, generation_)) n->autoKill = autoKill;
    return self();
}
template <typename Self>
Self& Controls<Self>::SetUnscaled(bool unscaled) {
    if (auto* n = detail::Get(slot_, generation_)) n->unscaled = unscaled;
    return self();
}
template <typename Self>
Self& Controls<Self>::SetRelative(bool relative) {
    if (auto* n = detail::Get(slot_, generation_)) n->relative = relative;
    return self();
}
template <typename Self>
Self& Controls<Self>::SetTarget(const Object* target) {
    if (auto* n = detail::Get(slot_, generation_)) detail::SetTarget(*n, target);
    return self();
}
template <typename Self>
Self& Controls<Self>::OnStart(std::function<void()> fn) {
    if (auto* n = detail::Get(slot_, generation_)) n->onStart = std::move(fn);
    return self();
}
template <typename Self>
Self& Controls<Self>::OnUpdate(std::function<void()> fn) {
    if (auto* n = detail::Get(slot_, generation_)) n->onUpdate = std::move(fn);
    return self();
}
template <typename Self>
Self& Controls<Self>::OnComplete(std::function<void()> fn) {
    if (auto* n = detail::Get(slot_, generation_)) n->onComplete = std::move(fn);
    return self();
}
template <typename Self>
void Controls<Self>::Pause() {
    auto* n = detail::Get(slot_, generation_);
    if (n != nullptr && !n->nested) n->playing = false;
}
template <typename Self>
void Controls<Self>::Play() {
    auto* n = detail::Get(slot_, generation_);
    if (n != nullptr && !n->nested && !n->completeFired) n->playing = true;
}
template <typename Self>
void Controls<Self>::Restart() {
    auto* n = detail::Get(slot_, generation_);
    if (n != nullptr && !n->nested) detail::RestartNode(*n);
}
template <typename Self>
void Controls<Self>::Complete() {
    auto* n = detail::Get(slot_, generation_);
    if (n != nullptr && !n->nested && !n->completeFired) detail::CompleteNode(*n);
}
template <typename Self>
void Controls<Self>::Kill(bool complete) {
    auto* n = detail::Get(slot_, generation_);
    if (n == nullptr || n->nested) return;
    if (complete && !n->completeFired) detail::CompleteNode(*n);
    if (auto* still = detail::Get(slot_, generation_)) detail::KillNode(*still);
    detail::FreePendingIfIdle();
}

template class Controls<Tween>;
template class Controls<Sequence>;

Sequence& Sequence::Append(Tween tween) {
    detail::AddItem(detail::Get(slot_, generation_), tween, 0.0f, true, false);
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    detail::AddItem(detail::Get(slot_, generation_), tween, 0.0f, false, true);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    detail::AddItem(detail::Get(slot_, generation_), tween, atSeconds, false, false);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto* n = detail::Get(slot_, generation_);
    if (n == nullptr) return *this;
    if (n->startFired || n->captured) {
        log::Warning("tween: a sequence cannot change once it has started");
        return *this;
    }
    n->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto* n = detail::Get(slot_, generation_);
    if (n != nullptr) detail::AddCallback(n, n->duration, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    detail::AddCallback(detail::Get(slot_, generation_), atSeconds, std::move(fn));
    return *this;
}

Sequence CreateSequence() {
    std::uint32_t slot = 0;
    detail::Node& n = detail::NewNode(&slot);
    n.isSequence = true;
    n.ease = Ease::Linear;
    return Sequence(slot, n.generation);
}

Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled, const Object* owner) {
    std::uint32_t slot = 0;
    detail::Node& n = detail::NewNode(&slot);
    n.delay = std::max(0.0f, seconds);
    n.unscaled = unscaled;
    n.onComplete = std::move(fn);
    if (owner != nullptr) detail::SetTarget(n, owner);
    return Tween(slot, n.generation);
}

namespace {

template <typename T>
glm::vec4 Pack(const T& v) {
    if constexpr (std::is_same_v<T, float>) return glm::vec4(v, 0, 0, 0);
    else if constexpr (std::is_same_v<T, int>) return glm::vec4(static_cast<float>(v), 0, 0, 0);
    else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec4(v, 0, 0);
    else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec4(v, 0);
    else return v;
}

template <typename T>
T Unpack(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) return v.x;
    else if constexpr (std::is_same_v<T, int>) return static_cast<int>(std::nearbyint(v.x));
    else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec2(v);
    else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec3(v);
    else return v;
}

}  // namespace

template <typename T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, std::type_identity_t<T> end, float duration,
         const Object* target) {
    if (!getter || !setter) return {};
    std::uint32_t slot = 0;
    detail::Node& n = detail::NewNode(&slot);
    n.interp = detail::Interp::Lerp;
    n.duration = std::max(0.0f, duration);
    n.endValue = Pack<T>(end);
    n.getter = [g = std::move(getter)] { return Pack<T>(g()); };
    n.setter = [s = std::move(setter)](const glm::vec4& v) { s(Unpack<T>(v)); };
    if (target != nullptr) detail::SetTarget(n, target);
    return Tween(slot, n.generation);
}

template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float, const Object*);
template Tween To<int>(std::function<int()>, std::function<void(int)>, int, float, const Object*);
template Tween To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2, float,
                             const Object*);
template Tween To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3, float,
                             const Object*);
template Tween To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4, float,
                             const Object*);

int Kill(const Object* target, bool complete) {
    return detail::ForTarget(target, [complete](detail::Node& n) {
        Tween(n.slot, n.generation).Kill(complete);
    });
}
int Complete(const Object* target) {
    return detail::ForTarget(target, [](detail::Node& n) { Tween(n.slot, n.generation).Complete(); });
}
int Pause(const Object* target) {
    return detail::ForTarget(target, [](detail::Node& n) { n.playing = false; });
}
int Play(const Object* target) {
    return detail::ForTarget(target, [](detail::Node& n) {
        if (!n.completeFired) n.playing = true;
    });
}
int CountFor(const Object* target) {
    return detail::ForTarget(target, [](detail::Node&) {});
}

// Awaiting.

TweenAwaiter::~TweenAwaiter() {
    if (!attached_) return;
    if (auto* n = detail::Get(tween_.Slot(), tween_.Generation())) std::erase(n->waiters, this);
}

bool TweenAwaiter::await_ready() {
    auto* n = detail::Get(tween_.Slot(), tween_.Generation());
    if (n == nullptr) {
        completed_ = false;
        return true;
    }
    if (n->completeFired) {
        completed_ = true;
        return true;
    }
    return false;
}

bool TweenAwaiter::Attach() {
    auto* n = detail::Get(tween_.Slot(), tween_.Generation());
    if (n == nullptr || n->completeFired) {
        completed_ = n != nullptr;
        return false;
    }
    n->waiters.push_back(this);
    attached_ = true;
    return true;
}

}  // namespace eng::tween
