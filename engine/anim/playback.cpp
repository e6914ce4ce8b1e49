/*
 * Keeps a clock for each clip in a borrowed list and applies the clips to a root object. Play
 * enables one state, Advance moves the enabled ones on, samples them and sends the events they
 * passed, and Sample shows states without moving time. An event handler may call back in here, so
 * each play, stop or change of clips raises serial_, and a running Advance that sees a new value
 * returns at once. The clip vector is held by pointer and must outlive its use here.
 */
#include "engine/anim/playback.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace eng::anim {

const std::string& AnimationState::Name() const {
    return (*clips_)[clip_].name;
}
float AnimationState::Length() const {
    return (*clips_)[clip_].Length();
}
bool AnimationState::Loop() const {
    return (*clips_)[clip_].loop;
}
void AnimationState::SetTime(float seconds) {
    // There is no upper limit here; a time past the end is dealt with in the next Advance.
    time_ = seconds < 0.0f ? 0.0f : seconds;
    dirty_ = true;
}
float AnimationState::NormalizedTime() const {
    const float len = Length();
    // Not wrapped or capped: 3 s into a clip of 2 s gives 1.5. A clip without length counts as
    // finished.
    return len > 0.0f ? time_ / len : 1.0f;
}

void ClipPlayback::SetClips(const std::vector<AnimationClip>* clips) {
    ++serial_;  // an event that changed the clips ends the pass that was running it
    clips_ = clips;
    // Pointers handed out by Find dangle from here on, and the new states start disabled at time 0
    // and speed 1.
    states_.clear();
    if (clips == nullptr) return;
    states_.resize(clips->size());
    for (size_t i = 0; i < clips->size(); ++i) {
        states_[i].clips_ = clips;
        states_[i].clip_ = i;
    }
}

// With duplicate names the first clip wins. The pointer holds until the next SetClips.
AnimationState* ClipPlayback::Find(std::string_view name) {
    for (auto& s : states_) {
        if (s.Name() == name) return &s;
    }
    return nullptr;
}

const AnimationState* ClipPlayback::Find(std::string_view name) const {
    return const_cast<ClipPlayback*>(this)->Find(name);
}

void ClipPlayback::Bind(AnimationState& s, GameObject& root) {
    // Binding waits until a state is first needed and is repeated only for a different root.
    if (!s.binding_.IsBoundTo(root)) s.binding_.Bind(root, (*clips_)[s.clip_].curves);
}

bool ClipPlayback::Play(std::string_view name, GameObject& root, float normalizedTime) {
    AnimationState* target = Find(name);
    // An unknown name leaves whatever is playing untouched, serial_ included.
    if (target == nullptr) return false;
    ++serial_;
    for (auto& s : states_) s.enabled_ = false;
    Bind(*target, root);
    target->enabled_ = true;
    // 0.5 on a clip of 4 s starts at 2 s. Nothing is sampled yet; the pose changes with the next
    // Advance or Sample.
    target->time_ = std::max(0.0f, normalizedTime) * target->Length();
    return true;
}

void ClipPlayback::Stop() {
    ++serial_;
    for (auto& s : states_) {
        s.enabled_ = false;
        // Set directly rather than through SetTime, which would mark the state dirty and make the
        // next Sample show its first frame.
        s.time_ = 0.0f;
    }
}

void ClipPlayback::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) {
        ++serial_;
        s->enabled_ = false;
        s->time_ = 0.0f;
    }
}

bool ClipPlayback::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled_; });
}

bool ClipPlayback::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s != nullptr && s->enabled_;
}

void ClipPlayback::Rewind(std::string_view name) {
    if (AnimationState* s = Find(name)) s->SetTime(0.0f);
}

void ClipPlayback::Rewind() {
    for (auto& s : states_) s.SetTime(0.0f);
}

void ClipPlayback::Sample(GameObject& root) {
    for (auto& s : states_) {
        if (!s.enabled_ && !s.dirty_) continue;
        s.dirty_ = false;
        Bind(s, root);
        s.binding_.Sample(s.time_);
    }
}

bool ClipPlayback::Fire(const AnimationState& s, float from, float to, bool includeEnd, GameObject& root,
                        const Weak<Component>& owner, std::uint64_t serial) {
    for (const auto& e : (*clips_)[s.clip_].events) {
        // An event exactly at the end of a step waits for the next one, which includes its start,
        // so it is sent once. A step of zero length sends nothing unless includeEnd is set.
        if (e.time < from || e.time > to || (e.time == to && !includeEnd) || e.function.empty()) continue;
        if (e.arg.empty()) {
            ComponentRegistry::SendMessage(root, e.function);
        } else {
            ComponentRegistry::SendMessage(root, e.function, &e.arg);
        }
        // The owner is tested first, so serial_ is not read once it has gone. The return also
        // leaves the event list before a changed clip set could invalidate it.
        if (owner.Get() == nullptr || serial != serial_ || !root.IsAlive()) return false;
    }
    return true;
}

void ClipPlayback::Advance(float dt, GameObject& root, const Component& owner) {
    if (clips_ == nullptr) return;
    const Weak<Component> self(const_cast<Component*>(&owner));
    const std::uint64_t serial = serial_;
    for (AnimationState& s : states_) {
        if (!s.enabled_) continue;
        Bind(s, root);
        const float len = s.Length();
        const bool hasEvents = !(*clips_)[s.clip_].events.empty();
        float from = s.time_;
        float to = from + dt * s.speed_;
        if (!s.Loop() || len <= 0.0f) {
            const bool ended = to >= len;
            if (ended) to = len;
            s.time_ = to;
            // Cleared before the events go out, so a handler that starts the clip again is not
            // overruled afterwards.
            if (ended) s.enabled_ = false;  // a clip played once holds its last frame
            s.binding_.Sample(to);
            if (hasEvents && !Fire(s, from, to, ended, root, self, serial)) return;
            continue;
        }
        // a long frame may run through several loops; each passes its events once
        int guard = 0;
        // With a length of 1, from 0.75 and to 2.25, this sends [0.75, 1] and [0, 1], and leaves
        // [0, 0.25) for the call below.
        while (to >= len && guard++ < 1000) {
            if (hasEvents && !Fire(s, from, len, true, root, self, serial)) return;
            from = 0.0f;
            to -= len;
        }
        // Past the limit the remaining loops are folded away without their events.
        if (guard >= 1000) to = std::fmod(to, len);
        s.time_ = to;
        s.binding_.Sample(to);
        if (hasEvents && !Fire(s, from, to, false, root, self, serial)) return;
    }
}

}  // namespace eng::anim
