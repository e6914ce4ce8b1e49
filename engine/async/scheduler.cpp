#include <algorithm>
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "engine/async/task.h"
#include "engine/async/waits.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"

namespace eng {
namespace async_detail {

namespace {

// frame times are floats summed in doubles: 25 steps of 0.02 fall a hair short of 0.5
constexpr double kTimeSlack = 1e-5;

struct WaitList {
    std::vector<WaitNode*> nodes;
    int holes = 0;
};

struct SchedulerState {
    loop::ModuleHooks hooks;
    bool teardownRegistered = false;

    WaitList frameWaits;  // routine phase: frames, seconds, conditions, events
    WaitList fixedWaits;
    WaitList endWaits;
    std::int64_t fixedPasses = 0;
    std::int64_t endPasses = 0;

    Frame* live = nullptr;              // every frame alive
    std::vector<Frame*> running;        // chains being resumed, innermost last
    std::vector<std::coroutine_handle<>> pendingDestroy;
    std::vector<Frame*> scratch;
    int nextRoutineId = 1;
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

WaitList& ListFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::FixedStep: return S().fixedWaits;
        case WaitKind::EndOfFrame: return S().endWaits;
        default: return S().frameWaits;
    }
}

double Now(Clock clock) {
    switch (clock) {
        case Clock::Scaled: return Time::TimeSinceStart();
        case Clock::Unscaled: return Time::UnscaledTimeSinceStart();
        case Clock::Real: return Time::RealTimeSinceStart();
    }
    return Time::TimeSinceStart();
}

bool IsRootRoutine(const Frame* f) { return f->kind == FrameKind::Routine && f->routineId != 0; }

bool IsRunning(const Frame* f) {
    const auto& r = S().running;
    return std::find(r.begin(), r.end(), f) != r.end();
}

void FlushIfIdle() {
    auto& s = S();
    if (!s.running.empty()) return;
    while (!s.pendingDestroy.empty()) {
        auto h = s.pendingDestroy.back();
        s.pendingDestroy.pop_back();
        h.destroy();
    }
}

// `f` can no longer run (closed gate or stop). Returns the frame that must
// learn of it: its parent, resumed with a cancellation.
Frame* Cancel(Frame* f) {
    f->state = FrameState::Cancelled;
    if (f->wait != nullptr) f->wait->Unregister();
    CancelBelow(f);
    Frame* parent = f->parent;
    f->parent = nullptr;
    if (IsRootRoutine(f) || f->detached) DestroyLater(f->handle);
    return parent;
}

// The topmost frame of the chain whose gate is closed, or null.
Frame* ClosedGate(Frame* leaf, Frame** top) {
    Frame* closed = nullptr;
    for (Frame* f = leaf; f != nullptr; f = f->parent) {
        if (!f->GateOpen()) closed = f;
        *top = f;
    }
    return closed;
}

void Run(Frame* frame, Frame* top) {
    auto& s = S();
    const bool root = IsRootRoutine(top);
    s.running.push_back(top);
    frame->handle.resume();
    s.running.pop_back();
    if (root) {
        if (top->state != FrameState::Running) {
            DestroyLater(top->handle);
        } else if (top->stopRequested && !IsRunning(top)) {
            Cancel(top);
        }
    }
    FlushIfIdle();
}

// Gates checked, then resumed (run = true) or only cancelled when closed.
void Visit(Frame* leaf, bool run) {
    Frame* top = leaf;
    Frame* closed = ClosedGate(leaf, &top);
    if (closed == nullptr) {
        if (run) Run(leaf, top);
        return;
    }
    Frame* next = Cancel(closed);
    while (next != nullptr && !next->GateOpen()) next = Cancel(next);
    if (next != nullptr) {
        Frame* nextTop = next;
        while (nextTop->parent != nullptr) nextTop = nextTop->parent;
        Run(next, nextTop);
    } else {
        FlushIfIdle();
    }
}

void Compact(WaitList& list) {
    auto& n = list.nodes;
    std::size_t out = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (n[i] == nullptr) continue;
        n[out] = n[i];
        n[out]->SetSlot(static_cast<int>(out));
        ++out;
    }
    n.resize(out);
    list.holes = 0;
}

void RunPass(WaitList& list) {
    const std::size_t count = list.nodes.size();
    for (std::size_t i = 0; i < count; ++i) {
        WaitNode* node = list.nodes[i];
        if (node == nullptr) continue;
        Frame* frame = node->WaitingFrame();
        Frame* top = nullptr;
        // a condition may read its owner: never test it once the owner is gone
        if (node->Kind() == WaitKind::Until && ClosedGate(frame, &top) != nullptr) {
            Visit(frame, false);
        } else if (node->Kind() != WaitKind::External && node->Ready()) {
            node->Unregister();
            Visit(frame, true);
        } else {
            Visit(frame, false);
        }
    }
    if (list.holes > 0) Compact(list);
}

void Teardown();

void Install(loop::ModuleHooks& h) {
    h.Add(Phase::Routines, [] { RunPass(S().frameWaits); });
    h.Add(Phase::FixedResume, [] {
        ++S().fixedPasses;
        RunPass(S().fixedWaits);
    });
    h.Add(Phase::EndOfFrame, [] {
        ++S().endPasses;
        RunPass(S().endWaits);
    });
}

void Teardown() {
    auto& s = S();
    // Routines and tasks nobody holds are destroyed; tasks still held by a Task
    // object are cancelled and freed by that object.
    bool changed = true;
    while (changed) {
        changed = false;
        s.scratch.clear();
        for (Frame* f = s.live; f != nullptr; f = f->nextLive) {
            if (f->parent != nullptr) continue;
            if (IsRootRoutine(f) || f->detached) {
                s.scratch.push_back(f);
            } else if (f->state == FrameState::Running) {
                f->state = FrameState::Cancelled;
                if (f->wait != nullptr) f->wait->Unregister();
                CancelBelow(f);  // may leave awaited tasks on their own: the next round takes them
                changed = true;
            }
        }
        for (Frame* f : s.scratch) {
            f->handle.destroy();
            changed = true;
        }
    }
    for (auto h : s.pendingDestroy) h.destroy();
    s.hooks.Remove();
    s.frameWaits = {};
    s.fixedWaits = {};
    s.endWaits = {};
    s.pendingDestroy.clear();
    s.running.clear();
    s.scratch.clear();
    s.fixedPasses = 0;
    s.endPasses = 0;
    s.teardownRegistered = false;
}

std::string Describe(const std::exception_ptr& error) {
    if (!error) return "unknown failure";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

Frame::Frame(FrameKind k) : kind(k) {
    auto& s = S();
    nextLive = s.live;
    if (s.live != nullptr) s.live->prevLive = this;
    s.live = this;
}

Frame::~Frame() {
    auto& s = S();
    if (prevLive != nullptr) prevLive->nextLive = nextLive;
    if (nextLive != nullptr) nextLive->prevLive = prevLive;
    if (s.live == this) s.live = nextLive;
    if (wait != nullptr) wait->Unregister();
    if (child != nullptr && child->parent == this) child->parent = nullptr;
    if (parent != nullptr && parent->child == this) parent->child = nullptr;
}

bool Frame::GateOpen() const {
    if (kind == FrameKind::Routine) {
        if (routineId == 0) return true;  // nested: runs under its parent's gates
        if (stopRequested) return false;
        auto life = host.lock();
        if (!life || !life->alive || life->object == nullptr) return false;
        return hostActive == nullptr || hostActive(*life->object, hostSince);
    }
    if (hasOwner) {
        auto life = owner.lock();
        if (!life || !life->alive) return false;
    }
    return !token.IsCancellationRequested();
}

void Frame::CatchCurrent() noexcept {
    try {
        throw;
    } catch (const TaskCancelled&) {
        state = FrameState::Cancelled;
    } catch (...) {
        state = FrameState::Failed;
        error = std::current_exception();
    }
}

void ResumeFrame(Frame* leaf) { Visit(leaf, true); }

std::coroutine_handle<> Deliver(Frame* child) {
    Frame* parent = child->parent;
    if (parent == nullptr) {
        if (IsRootRoutine(child) && child->state == FrameState::Failed) LogFailure(*child);
        return std::noop_coroutine();
    }
    while (parent != nullptr && !parent->GateOpen()) parent = Cancel(parent);
    if (parent == nullptr) return std::noop_coroutine();
    return parent->handle;
}

void CancelBelow(Frame* frame) {
    Frame* c = frame->child;
    if (c == nullptr) return;
    if (c->kind == FrameKind::Routine) {
        // a nested routine stops with its parent and is freed with it
        if (c->state == FrameState::Running) c->state = FrameState::Cancelled;
        if (c->wait != nullptr) c->wait->Unregister();
        CancelBelow(c);
    } else {
        // an awaited task runs on under its own owner
        c->parent = nullptr;
        frame->child = nullptr;
    }
}

void LogFailure(const Frame& frame) {
    log::Error(std::string(frame.kind == FrameKind::Routine ? "routine failed: " : "task failed: ") +
               Describe(frame.error));
}

void EnsureInstalled() {
    auto& s = S();
    s.hooks.Ensure(Install);
    if (!s.teardownRegistered) {
        s.teardownRegistered = true;
        teardown::Register([] { Teardown(); });
    }
}

void DestroyLater(std::coroutine_handle<> handle) {
    auto& s = S();
    if (std::find(s.pendingDestroy.begin(), s.pendingDestroy.end(), handle) == s.pendingDestroy.end())
        s.pendingDestroy.push_back(handle);
    FlushIfIdle();
}

bool WaitNode::await_ready() {
    if (kind_ != WaitKind::Until) return false;
    try {
        return (*predicate_)() == want_;
    } catch (...) {
        error_ = std::current_exception();
        return true;
    }
}

void WaitNode::Suspend(Frame& frame) {
    EnsureInstalled();
    auto& s = S();
    frame_ = &frame;
    frame.wait = this;
    switch (kind_) {
        case WaitKind::FixedStep: mark_ = s.fixedPasses; break;
        case WaitKind::EndOfFrame: mark_ = s.endPasses; break;
        default: mark_ = Time::FrameCount(); break;
    }
    if (kind_ == WaitKind::Seconds) start_ = Now(clock_);
    auto& list = ListFor(kind_);
    slot_ = static_cast<int>(list.nodes.size());
    list.nodes.push_back(this);
}

void WaitNode::Unregister() {
    if (frame_ != nullptr && frame_->wait == this) frame_->wait = nullptr;
    frame_ = nullptr;
    if (slot_ < 0) return;
    auto& list = ListFor(kind_);
    if (slot_ < static_cast<int>(list.nodes.size()) && list.nodes[slot_] == this) {
        list.nodes[slot_] = nullptr;
        ++list.holes;
    }
    slot_ = -1;
}

bool WaitNode::Ready() {
    auto& s = S();
    switch (kind_) {
        case WaitKind::NextFrame: return Time::FrameCount() > mark_;
        case WaitKind::Seconds:
            return Time::FrameCount() > mark_ && Now(clock_) - start_ >= static_cast<double>(seconds_) - kTimeSlack;
        case WaitKind::Until:
            if (Time::FrameCount() <= mark_) return false;
            try {
                return (*predicate_)() == want_;
            } catch (...) {
                error_ = std::current_exception();
                return true;
            }
        case WaitKind::FixedStep: return s.fixedPasses > mark_;
        case WaitKind::EndOfFrame: return s.endPasses > mark_;
        case WaitKind::External: return false;
    }
    return false;
}

}  // namespace async_detail

void EventWait::Wake() {
    async_detail::Frame* frame = frame_;
    if (frame == nullptr) return;
    Unregister();
    if (frame->state != async_detail::FrameState::Running) return;
    async_detail::ResumeFrame(frame);
}

// Routines on hosts.

namespace {

async_detail::Frame* FindRoutine(int id) {
    if (id == 0) return nullptr;
    for (auto* f = async_detail::S().live; f != nullptr; f = f->nextLive) {
        if (f->routineId == id) return f;
    }
    return nullptr;
}

// By the host's life, not its address: a new object may reuse a freed one's memory.
bool OnHost(const async_detail::Frame* f, const Object& host) {
    return f->routineId != 0 && f->hostKey == &host && f->host.lock() == host.Life();
}

void Stop(async_detail::Frame* f) {
    if (f == nullptr || f->state != async_detail::FrameState::Running) return;
    if (async_detail::IsRunning(f)) {
        f->stopRequested = true;  // stopped at its next wait
        return;
    }
    async_detail::Cancel(f);
    async_detail::FlushIfIdle();
}

}  // namespace

RoutineHandle StartRoutine(const Object& host, Routine routine, RoutineHostGate gate) {
    if (!routine.handle_) return {};
    if (!host.IsAlive() || (gate.stillActive != nullptr && !gate.stillActive(host, gate.since))) {
        log::Warning("routine not started: its host is inactive or destroyed");
        return {};
    }
    async_detail::EnsureInstalled();
    auto h = std::exchange(routine.handle_, nullptr);
    auto& p = h.promise();
    p.routineId = async_detail::S().nextRoutineId++;
    p.hostKey = &host;
    p.host = host.Life();
    p.hostActive = gate.stillActive;
    p.hostSince = gate.since;
    const int id = p.routineId;
    async_detail::ResumeFrame(&p);
    return RoutineHandle(id);
}

void StopRoutine(RoutineHandle handle) { handle.Stop(); }

bool RoutineHandle::IsRunning() const {
    auto* f = FindRoutine(id_);
    return f != nullptr && f->state == async_detail::FrameState::Running && !f->stopRequested;
}

void RoutineHandle::Stop() const { eng::Stop(FindRoutine(id_)); }

void StopAllRoutines(const Object& host) {
    auto& s = async_detail::S();
    std::vector<int> ids;
    for (auto* f = s.live; f != nullptr; f = f->nextLive) {
        if (OnHost(f, host)) ids.push_back(f->routineId);
    }
    for (int id : ids) eng::Stop(FindRoutine(id));
}

int RoutineCount(const Object& host) {
    int n = 0;
    for (auto* f = async_detail::S().live; f != nullptr; f = f->nextLive) {
        if (OnHost(f, host) && f->state == async_detail::FrameState::Running && !f->stopRequested) ++n;
    }
    return n;
}

}  // namespace eng
