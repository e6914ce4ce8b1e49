#pragma once

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/weak.h"

namespace eng::assets {
class AudioClip;
}

namespace Orvane {

// One player: an audio source on a scene object "AudioItem" of its own, kept across
// scene loads. A counted play frees the player after its last repetition; an endless
// one holds it until Stop.
class AudioRunner {
public:
    AudioRunner();
    ~AudioRunner();
    AudioRunner(const AudioRunner&) = delete;
    AudioRunner& operator=(const AudioRunner&) = delete;

    // loopNum plays (0 or less: endless), each after delay seconds. The clip already
    // on a busy player is not started again.
    void Play(std::shared_ptr<const eng::assets::AudioClip> clip, int loopNum, float delay);
    void Pause();
    void UnPause();
    void Stop();

    bool IsUse() const { return isUse_; }
    int LoopNum() const { return loopNum_; }
    // The owner id of its timer.
    int Id() const { return id_; }
    eng::audio::AudioSource* Source() const { return aSource_.Get(); }

private:
    void StartOne();
    void PlayComplete();
    void Reset();

    int id_;
    bool isUse_ = false;
    int loopNum_ = 0;
    float delay_ = 0.0f;
    eng::Weak<eng::audio::AudioSource> aSource_;
};

}  // namespace Orvane
