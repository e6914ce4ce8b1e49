#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/async/frame.h"

namespace eng {

// Which clock a timed wait counts on.
enum class Clock : std::uint8_t {
    Scaled,    // game time: stops while the time scale is 0
    Unscaled,  // frame time without the time scale
    Real,      // real time since start-up
};

namespace async_detail {

enum class WaitKind : std::uint8_t { NextFrame, Seconds, Until, FixedStep, EndOfFrame, External };

// The state of one await. It lives in the awaiting coroutine's frame, so one
// wait object can be awaited by any number of routines at once.
class WaitNode {
public:
    explicit WaitNode(WaitKind kind) : kind_(kind) {}
    WaitNode(float seconds, Clock clock) : kind_(WaitKind::Seconds), seconds_(seconds), clock_(clock) {}
    WaitNode(const std::function<bool()>& predicate, bool want)
        : kind_(WaitKind::Until), want_(want), predicate_(&predicate) {}
    ~WaitNode() { Unregister(); }
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;

    bool await_ready();
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        static_assert(std::is_base_of_v<Frame, P>, "engine waits are awaited inside eng::Routine or eng::Task");
        Suspend(handle.promise());
    }
    void await_resume() {
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

    // Scheduler side.
    bool Ready();
    void Unregister();
    Frame* WaitingFrame() const { return frame_; }
    WaitKind Kind() const { return kind_; }
    void SetSlot(int slot) { slot_ = slot; }

protected:
    void Suspend(Frame& frame);

    WaitKind kind_;
    Frame* frame_ = nullptr;
    int slot_ = -1;
    std::int64_t mark_ = 0;
    double start_ = 0.0;
    float seconds_ = 0.0f;
    Clock clock_ = Clock::Scaled;
    bool want_ = true;
    const std::function<bool()>* predicate_ = nullptr;
    std::exception_ptr error_;
};

}  // namespace async_detail

// Waits are plain values: keep them in statics and share them freely.

// Resumes in the routine phase of the next frame.
struct WaitForNextFrame {};

// Resumes in the first frame (never the current one) in which `seconds` have
// passed on the clock since the await.
struct WaitForSeconds {
    constexpr explicit WaitForSeconds(float s, Clock c = Clock::Scaled) : seconds(s), clock(c) {}
    float seconds;
    Clock clock;
};

struct WaitForSecondsRealtime : WaitForSeconds {
    constexpr explicit WaitForSecondsRealtime(float s) : WaitForSeconds(s, Clock::Real) {}
};

// Tested once per frame in the routine phase; when it holds already at the
// await, the coroutine goes on without yielding. The predicate must outlive
// the await (a temporary in the co_await expression does).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// As WaitUntil, resuming once the predicate no longer holds.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// Resumes after the physics of the next fixed step.
struct WaitForFixedStep {};

// Resumes at the end of the current frame (of the next one when awaited
// between frames or already at the end of this one).
struct WaitForEndOfFrame {};

// Shorthand for tasks: a delay on the given clock.
constexpr WaitForSeconds Delay(float seconds, Clock clock = Clock::Scaled) { return WaitForSeconds(seconds, clock); }

inline async_detail::WaitNode operator co_await(WaitForNextFrame) {
    return async_detail::WaitNode(async_detail::WaitKind::NextFrame);
}
inline async_detail::WaitNode operator co_await(const WaitForSeconds& wait) {
    return async_detail::WaitNode(wait.seconds, wait.clock);
}
inline async_detail::WaitNode operator co_await(const WaitUntil& wait) {
    return async_detail::WaitNode(wait.predicate, true);
}
inline async_detail::WaitNode operator co_await(const WaitWhile& wait) {
    return async_detail::WaitNode(wait.predicate, false);
}
inline async_detail::WaitNode operator co_await(WaitForFixedStep) {
    return async_detail::WaitNode(async_detail::WaitKind::FixedStep);
}
inline async_detail::WaitNode operator co_await(WaitForEndOfFrame) {
    return async_detail::WaitNode(async_detail::WaitKind::EndOfFrame);
}

// Base of awaiters for events outside the scheduler (a tween's end). The event
// source calls Wake once; the coroutine resumes inside that call, unless its
// owner went away meanwhile, in which case it is cancelled instead. While it
// waits, its gates are still checked every frame.
class EventWait : public async_detail::WaitNode {
public:
    EventWait() : WaitNode(async_detail::WaitKind::External) {}
    bool Waiting() const { return frame_ != nullptr; }
    void Wake();
};

}  // namespace eng
