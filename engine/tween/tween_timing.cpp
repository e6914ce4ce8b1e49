// Timing: delays, loops, the steps of sequences and the callbacks on the way.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"
#include "engine/tween/tween_detail.h"

namespace eng::tween::detail {

namespace {

// Stands in the slot of a callback while it runs: still there afterwards means the callback
// left its slot alone; anything else (a new callback, or none) was set meanwhile and stays.
struct Running {
    void operator()() const {}
};

void Call(std::function<void()>& slot) {
    if (!slot || slot.target<Running>() != nullptr) return;
    Guard guard;
    // moved out while it runs, so a callback that replaces or clears itself is safe
    std::function<void()> fn = std::exchange(slot, Running{});
    Guarded("tween callback", fn);
    if (slot.target<Running>() != nullptr) slot = std::move(fn);
}

}  // namespace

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
    const float start = std::max(0.0f, at);
    item.start = start;
    item.callback = std::move(fn);
    auto pos = std::upper_bound(seq->items.begin(), seq->items.end(), start,
                                [](float t, const SequenceItem& i) { return t < i.start; });
    seq->items.insert(pos, std::move(item));
    seq->duration = std::max(seq->duration, start);
}

}  // namespace eng::tween::detail
