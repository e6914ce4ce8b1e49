#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/async/waits.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

// Tweens: values that move over time in the Tweens phase of each frame. Every
// maker returns a handle; handles are weak, so any call on a tween that has
// ended is harmless and does nothing.
//
//   tween::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(done);
//
// A tween with a target (the object it writes to) dies silently, without any
// callback, once that target is destroyed; kill, complete and pause by target
// find it. Start values are read when the tween first starts, after its delay.
namespace eng::tween {

enum class LoopType : std::uint8_t {
    Restart,      // every loop runs from the start values
    Yoyo,         // every other loop runs backwards
    Incremental,  // every loop goes on from where the last one ended
};

template <typename Self>
class Controls {
public:
    bool IsActive() const;    // not killed (a finished tween that is not auto-killed stays active)
    bool IsPlaying() const;
    bool IsComplete() const;  // ran to its end
    float Duration() const;   // of one loop, without the delay
    float Elapsed() const;    // time played since the delay ended, all loops

    // Ease::Unset keeps the default.
    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // Total number of loops; -1 loops for ever. Inside a sequence, for ever counts once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With auto-kill off, a finished tween stays, parked at its end, for Restart.
    Self& SetAutoKill(bool autoKill);
    // Runs on unscaled frame time (goes on while the time scale is 0).
    Self& SetUnscaled(bool unscaled);
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative);
    // Liveness and the key for kill/complete/pause by target.
    Self& SetTarget(const Object* target);
    // Once when it starts (again after Restart), every frame it plays, and when it ends.
    Self& OnStart(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    Self& OnComplete(std::function<void()> fn);

    void Pause();
    void Play();
    // Back to the captured start values, delay included, playing.
    void Restart();
    // Jumps to the end (of the current loop when it loops for ever) and fires completion.
    void Complete();
    void Kill(bool complete = false);

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

protected:
    Controls() = default;
    Controls(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    Self& self() { return static_cast<Self&>(*this); }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: no tween
};

class Tween : public Controls<Tween> {
public:
    Tween() = default;
    Tween(std::uint32_t slot, std::uint32_t generation) : Controls(slot, generation) {}
};

// A timeline of tweens, intervals and callbacks. Build it before it starts (in
// the frame it is made); a tween put into a sequence is driven by it alone.
class Sequence : public Controls<Sequence> {
public:
    Sequence() = default;
    Sequence(std::uint32_t slot, std::uint32_t generation) : Controls(slot, generation) {}
    operator Tween() const { return Tween(slot_, generation_); }

    // At the end of what is there so far.
    Sequence& Append(Tween tween);
    // At the same time as the last tween appended, joined or inserted.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

Sequence CreateSequence();

// Calls fn after `seconds` of scaled (or unscaled) time. Kill the handle to
// cancel it; with an owner, it is dropped when the owner goes.
Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false, const Object* owner = nullptr);

// Any value reached through a getter and a setter (alpha of a canvas group,
// fill amount, an orthographic size, a counter): float, int (rounded half to
// even), glm::vec2, glm::vec3 or glm::vec4 (colours). `target` is the object
// written to, for liveness and kill by target.
template <typename T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, std::type_identity_t<T> end, float duration,
         const Object* target = nullptr);

// Every tween whose target is `target` (sequences by their SetTarget). Tweens
// inside sequences are left to their sequence. Answers how many were hit.
int Kill(const Object* target, bool complete = false);
int Complete(const Object* target);
int Pause(const Object* target);
int Play(const Object* target);
// Top-level tweens and sequences alive with this target.
int CountFor(const Object* target);

// Awaiting a tween resumes when it completes (true) or dies first (false).
class TweenAwaiter : public EventWait {
public:
    explicit TweenAwaiter(Tween tween) : tween_(tween) {}
    ~TweenAwaiter();
    bool await_ready();
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        if (!Attach()) return false;  // gone meanwhile: go on at once
        WaitNode::await_suspend(handle);
        return true;
    }
    bool await_resume() {
        WaitNode::await_resume();
        return completed_;
    }

    // The tween's side.
    void Finish(bool completed) {
        attached_ = false;
        completed_ = completed;
        Wake();
    }

private:
    bool Attach();
    Tween tween_;
    bool attached_ = false;
    bool completed_ = false;
};

inline TweenAwaiter operator co_await(Tween tween) { return TweenAwaiter(tween); }
inline TweenAwaiter operator co_await(Sequence sequence) { return TweenAwaiter(sequence); }

}  // namespace eng::tween

namespace eng {
using tween::Ease;
}
