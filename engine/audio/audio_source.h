#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace eng::assets {
class AudioClip;
}

namespace eng::audio {

// Plays one clip at a time on its own mixer channel. Its clock runs on unscaled time
// in the update phase: a sound goes on while the game's time scale is 0. Disabling
// the source stops it. Template class "AudioSource" (fields loop, volume).
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const std::shared_ptr<const assets::AudioClip>& Clip() const { return clip_; }
    // A new clip stops the one playing.
    void SetClip(std::shared_ptr<const assets::AudioClip> clip);
    bool Loop() const { return loop_; }
    // Takes effect at the next play.
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // From the start of the clip (a playing one restarts).
    void Play();
    // The same after seconds of silence.
    void PlayDelayed(float seconds);
    // Holds the place; UnPause goes on from it (a delayed play goes on waiting).
    void Pause();
    void UnPause();
    void Stop();
    // Playing or waiting out its delay; not while paused.
    bool IsPlaying() const { return !paused_ && (state_ == Playing || state_ == Waiting); }
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float Time() const { return time_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    friend void RegisterComponents();
    enum PlayState { Stopped, Waiting, Playing };
    void StartPlay(float delay);

    std::shared_ptr<const assets::AudioClip> clip_;
    bool loop_ = false;
    bool playLoop_ = false;  // what the mixer was told at play; SetLoop counts from the next play
    float volume_ = 1.0f;
    PlayState state_ = Stopped;
    bool paused_ = false;
    float delayLeft_ = 0.0f;
    float time_ = 0.0f;
};

}  // namespace eng::audio
