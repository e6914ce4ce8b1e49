#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/playback.h"
#include "engine/anim/runner.h"
#include "engine/scene/component.h"

namespace eng::anim {

// A named state of an animator and the clip it plays ("" plays the clip of the state's name).
struct AnimatorStateDef {
    std::string name;
    std::string clip;
    float speed = 1.0f;
};

// Named states over clips; one state plays at a time. Enabling it starts the default
// state (the first when none is named). Template class "Animator" (docs/anim.md).
class Animator : public Component, private detail::Ticker {
public:
    Animator() = default;
    Animator(const Animator& other);

    // Plays the state from normalizedTime (0..1) of its clip. False for an unknown state (logged).
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);
    bool HasState(std::string_view stateName) const;
    // "" before any state played.
    const std::string& CurrentState() const { return current_; }
    // Time through the current state's clip, 0..1 (past 1 never: a looping clip wraps).
    float NormalizedTime() const;
    bool IsPlaying() const;
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
    bool UnscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool on) { unscaledTime_ = on; }

    void AddClip(AnimationClip clip);
    void AddState(AnimatorStateDef state);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct Registration;
    void Tick(float dt, float unscaledDt) override;
    ClipPlayback& Playback();
    const AnimatorStateDef* FindState(std::string_view name) const;

    std::vector<AnimationClip> clips_;
    std::vector<AnimatorStateDef> states_;
    std::string defaultState_;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;
    std::string current_;
    ClipPlayback playback_;
    bool statesBuilt_ = false;
};

}  // namespace eng::anim
