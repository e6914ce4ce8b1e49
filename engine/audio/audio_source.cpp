#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"

namespace eng::audio {

// a copy plays nothing: the sound belongs to the original
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), loop_(other.loop_), volume_(other.volume_) {}

void AudioSource::SetClip(std::shared_ptr<const assets::AudioClip> clip) {
    if (clip == clip_) return;
    if (state_ != Stopped || paused_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (state_ != Stopped) audio::SetVolume(GetInstanceId(), volume_);
}

void AudioSource::StartPlay(float delay) {
    if (clip_ == nullptr) {
        log::Warning("audio source on " + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                     " has no clip to play");
        return;
    }
    if (!IsActiveAndEnabled()) {
        log::Warning("audio source on " + GetGameObject()->Name() + " is disabled and cannot play");
        return;
    }
    paused_ = false;
    time_ = 0.0f;
    delayLeft_ = std::max(0.0f, delay);
    state_ = delayLeft_ > 0.0f ? Waiting : Playing;
    playLoop_ = loop_;
    audio::Play(GetInstanceId(), *clip_, loop_, volume_, delayLeft_);
}

void AudioSource::Play() {
    StartPlay(0.0f);
}
void AudioSource::PlayDelayed(float seconds) {
    StartPlay(seconds);
}

void AudioSource::Pause() {
    if (state_ == Stopped || paused_) return;
    paused_ = true;
    audio::Pause(GetInstanceId());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    audio::Resume(GetInstanceId());
}

void AudioSource::Stop() {
    if (state_ == Stopped && !paused_) return;
    state_ = Stopped;
    paused_ = false;
    time_ = 0.0f;
    delayLeft_ = 0.0f;
    audio::Stop(GetInstanceId());
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (state_ == Stopped || paused_) return;
    float dt = Time::UnscaledDeltaTime();
    if (state_ == Waiting) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
        state_ = Playing;
        audio::Start(GetInstanceId());
    }
    time_ += dt;
    const float length = clip_ != nullptr ? clip_->Length() : 0.0f;
    if (time_ < length) return;
    if (playLoop_ && length > 0.0f) {
        time_ = std::fmod(time_, length);
        return;
    }
    // ran to its end: the channel is free again on its own
    state_ = Stopped;
    time_ = 0.0f;
}

}  // namespace eng::audio
