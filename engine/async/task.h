#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/frame.h"
#include "engine/async/waits.h"

namespace eng {

template <typename T = void>
class Task;

namespace async_detail {

template <typename T>
class TaskPromiseBase : public Frame {
public:
    TaskPromiseBase() : Frame(FrameKind::Task) {}
    // The coroutine's parameters: the object of a member function (or an Object
    // passed first) becomes the owner, a CancellationToken the token.
    template <typename A0, typename... A>
    explicit TaskPromiseBase(A0& first, A&... rest) : Frame(FrameKind::Task) {
        AdoptArgument(*this, true, first);
        (AdoptArgument(*this, false, rest), ...);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        Frame* frame;
        // a task nobody holds frees itself here
        bool await_ready() noexcept { return frame->detached && frame->parent == nullptr; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept { return Deliver(frame); }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept {
        if (detached && parent == nullptr && state == FrameState::Failed) LogFailure(*this);
        return FinalAwaiter{this};
    }
    void unhandled_exception() noexcept { CatchCurrent(); }
};

template <typename T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    using TaskPromiseBase<T>::TaskPromiseBase;
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
        this->state = FrameState::Done;
    }
    std::optional<T>& Value() { return value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    Task<void> get_return_object();
    void return_void() noexcept { state = FrameState::Done; }
};

}  // namespace async_detail

// An awaitable task. It runs at once, inside the call, up to its first wait,
// then on in later frames. Dropping the Task object lets it run on by itself.
// It ends silently when cancelled: through a CancellationToken parameter, or
// when its owner (the object of a member-function task) is destroyed, in which
// case it is never resumed again. A failure nobody awaits is logged.
template <typename T>
class Task {
public:
    using promise_type = async_detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Task() { Release(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.promise().state != async_detail::FrameState::Running; }
    bool IsCompleted() const { return handle_ && handle_.promise().state == async_detail::FrameState::Done; }
    bool IsCancelled() const { return handle_ && handle_.promise().state == async_detail::FrameState::Cancelled; }
    bool IsFailed() const { return handle_ && handle_.promise().state == async_detail::FrameState::Failed; }
    // Lets the task run on without this object.
    void Forget() { Release(); }

    template <bool Move>
    struct Awaiter {
        Handle child;
        async_detail::Frame* parent = nullptr;

        bool await_ready() const noexcept {
            return !child || child.promise().state != async_detail::FrameState::Running;
        }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> awaiting) {
            static_assert(std::is_base_of_v<async_detail::Frame, P>,
                          "tasks are awaited inside eng::Routine or eng::Task");
            auto& c = child.promise();
            if (c.parent != nullptr) throw std::logic_error("a task can be awaited by one coroutine at a time");
            parent = &awaiting.promise();
            c.parent = parent;
            parent->child = &c;
        }
        decltype(auto) await_resume() {
            if (parent != nullptr) parent->child = nullptr;
            if (!child) throw TaskCancelled{};
            auto& c = child.promise();
            c.parent = nullptr;
            if (c.state == async_detail::FrameState::Failed) {
                c.observed = true;
                std::rethrow_exception(c.error);
            }
            if (c.state != async_detail::FrameState::Done) throw TaskCancelled{};
            if constexpr (std::is_void_v<T>) {
                return;
            } else if constexpr (Move) {
                return std::move(*c.Value());
            } else {
                return static_cast<const T&>(*c.Value());
            }
        }
    };
    Awaiter<true> operator co_await() && noexcept { return Awaiter<true>{handle_}; }
    Awaiter<false> operator co_await() & noexcept { return Awaiter<false>{handle_}; }

private:
    friend class async_detail::TaskPromise<T>;
    explicit Task(Handle h) : handle_(h) {}

    void Release() {
        if (!handle_) return;
        auto& p = handle_.promise();
        if (p.state == async_detail::FrameState::Running) {
            // still running: it goes on alone and frees itself when it ends
            p.detached = true;
            if (p.parent != nullptr) {
                p.parent->child = nullptr;
                p.parent = nullptr;
            }
        } else {
            if (p.state == async_detail::FrameState::Failed && !p.observed) async_detail::LogFailure(p);
            async_detail::DestroyLater(handle_);
        }
        handle_ = nullptr;
    }

    Handle handle_;
};

namespace async_detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    auto h = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    this->handle = h;
    return Task<T>(h);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    auto h = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    handle = h;
    return Task<void>(h);
}
}  // namespace async_detail

}  // namespace eng
