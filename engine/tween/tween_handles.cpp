// The handle methods, the makers and the calls by target.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_detail.h"

namespace eng::tween {
namespace detail {
namespace {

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
