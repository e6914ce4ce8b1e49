#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/async/cancellation.h"
#include "engine/core/object.h"

// Shared machinery of routines and tasks. Game code uses routine.h, task.h and
// waits.h; this header is what their templates need to see.
namespace eng::async_detail {

enum class FrameKind : std::uint8_t { Routine, Task };
enum class FrameState : std::uint8_t { Running, Done, Failed, Cancelled };

class WaitNode;

// The part of every routine and task promise that the scheduler works with.
// A chain of frames (parent awaits child) is suspended on exactly one wait, at
// its innermost frame.
class Frame {
public:
    explicit Frame(FrameKind kind);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // True when nothing stops this frame from running: its owner still exists,
    // its token is not cancelled and, for a routine, its host is active.
    bool GateOpen() const;
    // Records the exception that ended the coroutine (a cancellation ends it quietly).
    void CatchCurrent() noexcept;

    std::coroutine_handle<> handle;
    Frame* parent = nullptr;  // the frame awaiting this one
    Frame* child = nullptr;   // the frame this one awaits
    WaitNode* wait = nullptr; // the wait this frame is suspended on
    FrameKind kind;
    FrameState state = FrameState::Running;
    bool detached = false;    // no Task object holds it: it frees itself when it ends
    bool observed = false;    // a failure was handed to someone who awaited it
    bool hasOwner = false;
    std::weak_ptr<ObjectLife> owner;
    CancellationToken token;
    std::exception_ptr error;

    // Routines started on a host.
    int routineId = 0;
    bool stopRequested = false;
    const Object* hostKey = nullptr;
    std::weak_ptr<ObjectLife> host;
    bool (*hostActive)(const Object&, std::uint64_t) = nullptr;
    std::uint64_t hostSince = 0;

    // Every live frame, for stop-all and teardown.
    Frame* prevLive = nullptr;
    Frame* nextLive = nullptr;
};

// Runs `leaf` on from its wait. Checks the gates of its whole chain first; a
// closed gate stops or cancels the chain instead.
void ResumeFrame(Frame* leaf);

// Called at a child's end: the handle to run next (the parent, when its gates
// allow it, else a no-op after cancelling what must be cancelled).
std::coroutine_handle<> Deliver(Frame* child);

// Marks a nested routine (and what it awaits) as stopped with its parent.
void CancelBelow(Frame* frame);

// A failed chain nobody awaits: written to the log.
void LogFailure(const Frame& frame);

// Installs the loop hooks and the teardown on first use.
void EnsureInstalled();

// Destroys a frame now, or after the resume that is running it returns.
void DestroyLater(std::coroutine_handle<> handle);

// Frames given an owner through the first parameter of the coroutine (the
// object of a member function) or a CancellationToken parameter.
template <typename A>
void AdoptArgument(Frame& frame, bool first, A& arg) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_base_of_v<Object, Plain>) {
        if (first && !frame.hasOwner) {
            frame.hasOwner = true;
            frame.owner = static_cast<const Object&>(arg).Life();
        }
    } else if constexpr (std::is_same_v<Plain, CancellationToken>) {
        if (!frame.token.CanBeCancelled()) frame.token = arg;
    }
}

}  // namespace eng::async_detail

namespace eng {
// Thrown into an awaiting coroutine when what it awaits was cancelled; a
// coroutine that does not catch it ends silently. Not a std::exception, so a
// catch of std::exception does not swallow a cancellation by mistake.
struct TaskCancelled {};
}  // namespace eng
