#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/weak.h"

namespace eng {
class Component;
}

namespace eng::anim {

// One clip's play state on a clip player: time, speed, on or off.
class AnimationState {
public:
    const std::string& Name() const;
    float Time() const { return time_; }
    // Also makes the next Sample show this state, playing or not.
    void SetTime(float seconds);
    float NormalizedTime() const;
    float Length() const;
    bool Loop() const;
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
    // An enabled state advances and is sampled each frame.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    friend class ClipPlayback;
    const std::vector<AnimationClip>* clips_ = nullptr;
    size_t clip_ = 0;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool enabled_ = false;
    bool dirty_ = false;
    ClipBinding binding_;
};

// The clock and events of a set of clips played on one root object; the clip player
// and the animator both run on it.
class ClipPlayback {
public:
    // Makes one state per clip; states of clips that kept their name keep nothing.
    void SetClips(const std::vector<AnimationClip>* clips);
    AnimationState* Find(std::string_view name);
    const AnimationState* Find(std::string_view name) const;

    // Stops every other state and plays this one from its start. False for an unknown name.
    bool Play(std::string_view name, GameObject& root, float normalizedTime = 0.0f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    void Rewind(std::string_view name);
    void Rewind();
    // Shows every enabled state, and every state whose time was set since, at its time.
    void Sample(GameObject& root);

    // Moves the enabled states on by dt, samples them and sends the events passed,
    // on the root, to components that have the method. Stops early if an event
    // destroys the owner or starts another play.
    void Advance(float dt, GameObject& root, const Component& owner);

private:
    void Bind(AnimationState& s, GameObject& root);
    // false when the owner died or the play changed during an event
    bool Fire(const AnimationState& s, float from, float to, bool includeEnd, GameObject& root,
              const Weak<Component>& owner, std::uint64_t serial);

    const std::vector<AnimationClip>* clips_ = nullptr;
    std::vector<AnimationState> states_;
    std::uint64_t serial_ = 0;  // grows with every play and stop
};

}  // namespace eng::anim
