#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/audio/audio_config.h"
#include "framework/audio/audio_runner.h"
#include "framework/core/singleton.h"

namespace eng::assets {
class AudioClip;
}

namespace Orvane {

// Music and sound effects. The two switches live in the key-value store as "Music" and
// "Sound" (0 on, 1 off; absent reads as on). One music player, a pool of effect players
// that grows when every one is busy, and every clip loaded so far, by name.
class AudioManager : public Singleton<AudioManager> {
public:
    using ClipPtr = std::shared_ptr<const eng::assets::AudioClip>;

    AudioManager();

    bool Music();
    // Off pauses the music, on resumes it where it stopped.
    void SetMusic(bool on);
    bool Sound();
    // Sounds already playing go on.
    void SetSound(bool on);

    // true pauses, false resumes the music; nothing while no track has started.
    void PauseBgAudio(bool boo);
    // Endless music from its beginning, when music is on.
    void PlayBgAudio(const std::string& path);
    // loopNum plays (0 or less: endless), each after delay seconds, when sound is on.
    // The clip is loaded and kept either way.
    void PlayAudio(const std::string& path, int loopNum = 1, float delay = 0.0f);
    void PlayAudio(const ClipPtr& clip, int loopNum = 1, float delay = 0.0f);

    const std::vector<std::unique_ptr<AudioRunner>>& AudioPool() const { return audioPool; }
    const std::vector<std::unique_ptr<AudioRunner>>& BgAudioList() const { return bgAudioList; }
    int PoolIdx() const { return poolIdx; }
    // Null for a name never loaded, or loaded as something other than a clip.
    ClipPtr CachedClip(const std::string& path) const;

private:
    AudioRunner& TakeFreePlayer();
    void StartMusic(const ClipPtr& clip);
    void Remember(const std::string& path, ClipPtr clip);

    int _music = -1;
    int _sound = -1;
    static constexpr int defaultNum = 3;
    std::vector<std::unique_ptr<AudioRunner>> audioPool;
    int poolIdx = 0;
    std::vector<std::unique_ptr<AudioRunner>> bgAudioList;
    std::unordered_map<std::string, ClipPtr> cacheAudio;
};

}  // namespace Orvane
