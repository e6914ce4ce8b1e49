#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/playback.h"
#include "engine/anim/runner.h"
#include "engine/scene/component.h"

namespace eng::anim {

// The clip player: named clips on an object, played by name. Disabling the
// component pauses it; enabling it again plays the default clip from the start
// when playAutomatically is set. Template class "Animation" (docs/anim.md).
class Animation : public Component, private detail::Ticker {
public:
    Animation() = default;
    Animation(const Animation& other);

    // Plays the default clip, or the named one, from its start (a playing one restarts).
    // False for an unknown name (logged).
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // The state of a clip, or null.
    AnimationState* State(std::string_view name);
    void Rewind(std::string_view name);
    void Rewind();
    // Shows the enabled states, and any whose time was just set or rewound, at their time now.
    void Sample();

    void AddClip(AnimationClip clip);
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    const std::string& DefaultClip() const { return clip_; }
    void SetDefaultClip(std::string name) { clip_ = std::move(name); }
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool on) { playAutomatically_ = on; }
    bool UnscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool on) { unscaledTime_ = on; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct Registration;
    void Tick(float dt, float unscaledDt) override;
    ClipPlayback& Playback();

    std::vector<AnimationClip> clips_;
    std::string clip_;
    bool playAutomatically_ = true;
    bool unscaledTime_ = false;
    ClipPlayback playback_;
    bool statesBuilt_ = false;
};

}  // namespace eng::anim
