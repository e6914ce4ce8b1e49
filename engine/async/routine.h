#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/async/frame.h"
#include "engine/async/waits.h"
#include "engine/core/object.h"

namespace eng {

class RoutineHandle;
class Routine;

// Whether a routine's host still lets it run: asked before every resume with
// the value `since` captured when the routine started.
struct RoutineHostGate {
    bool (*stillActive)(const Object& host, std::uint64_t since) = nullptr;
    std::uint64_t since = 0;
};

RoutineHandle StartRoutine(const Object& host, Routine routine, RoutineHostGate gate);

// A frame-spread routine: a coroutine returning eng::Routine that awaits the
// waits of waits.h. Calling the function only makes it; StartRoutine runs it
// (its first phase inside that call), or another coroutine awaits it as a
// nested step. Stopping the outer routine stops the nested one with it.
class Routine {
public:
    struct promise_type : async_detail::Frame {
        promise_type() : Frame(async_detail::FrameKind::Routine) {}

        Routine get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            handle = h;
            return Routine(h);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                return async_detail::Deliver(&h.promise());
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept { state = async_detail::FrameState::Done; }
        void unhandled_exception() noexcept { CatchCurrent(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Routine() { Reset(); }

    struct NestedAwaiter {
        std::coroutine_handle<promise_type> child;
        async_detail::Frame* parent = nullptr;

        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            static_assert(std::is_base_of_v<async_detail::Frame, P>,
                          "routines are awaited inside eng::Routine or eng::Task");
            parent = &awaiting.promise();
            child.promise().parent = parent;
            parent->child = &child.promise();
            return child;  // the nested routine's first phase runs now
        }
        void await_resume() {
            if (parent != nullptr) parent->child = nullptr;
            if (!child) return;
            auto& c = child.promise();
            c.parent = nullptr;
            if (c.state == async_detail::FrameState::Failed) {
                c.observed = true;
                std::rethrow_exception(c.error);
            }
            if (c.state == async_detail::FrameState::Cancelled) throw TaskCancelled{};
        }
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    std::coroutine_handle<promise_type> handle_;

    friend class RoutineHandle;
    friend RoutineHandle StartRoutine(const Object& host, Routine routine, RoutineHostGate gate);
};

// Names one started routine; safe to keep after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id_ == b.id_; }

private:
    explicit RoutineHandle(int id) : id_(id) {}
    int id_ = 0;
    friend RoutineHandle StartRoutine(const Object& host, Routine routine, RoutineHostGate gate);
};

// Starts `routine` on `host`; its first phase runs before this returns. It
// stops when the host is destroyed, or when the gate reports false. A host
// that is inactive already does not start it (a warning is logged) and the
// handle is empty. Components use the overload in component_routines.h.
RoutineHandle StartRoutine(const Object& host, Routine routine, RoutineHostGate gate = {});
void StopRoutine(RoutineHandle handle);
// Stops every routine started on `host`. A routine that calls this on its own
// host runs on to its next wait and stops there.
void StopAllRoutines(const Object& host);
// Routines started on `host` that have not ended.
int RoutineCount(const Object& host);

}  // namespace eng
