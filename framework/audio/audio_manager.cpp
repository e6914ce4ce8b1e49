#include "framework/audio/audio_manager.h"

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/storage/store.h"
#include "framework/assets/res_loader.h"

namespace Orvane {

namespace {

int ReadSwitch(const char* key) { return eng::storage::Default().GetInt(key, 0); }

void WriteSwitch(const char* key, int value) {
    const auto status = eng::storage::Default().SetInt(key, value);
    if (!status) eng::log::Error(std::string("writing ") + key + " failed: " + status.error);
}

}  // namespace

AudioManager::AudioManager() {
    for (int i = 0; i < defaultNum; ++i) audioPool.push_back(std::make_unique<AudioRunner>());
    bgAudioList.push_back(std::make_unique<AudioRunner>());
}

bool AudioManager::Music() {
    if (_music == -1) _music = ReadSwitch("Music");
    return _music == 0;
}

void AudioManager::SetMusic(bool on) {
    _music = on ? 0 : 1;
    WriteSwitch("Music", _music);
    PauseBgAudio(!on);
}

bool AudioManager::Sound() {
    if (_sound == -1) _sound = ReadSwitch("Sound");
    return _sound == 0;
}

void AudioManager::SetSound(bool on) {
    _sound = on ? 0 : 1;
    WriteSwitch("Sound", _sound);
}

void AudioManager::PauseBgAudio(bool boo) {
    if (!bgAudioList[0]->IsUse()) return;
    for (auto& runner : bgAudioList) {
        if (boo) {
            runner->Pause();
        } else {
            runner->UnPause();
        }
    }
}

AudioManager::ClipPtr AudioManager::CachedClip(const std::string& path) const {
    const auto it = cacheAudio.find(path);
    return it == cacheAudio.end() ? nullptr : it->second;
}

void AudioManager::Remember(const std::string& path, ClipPtr clip) { cacheAudio.emplace(path, std::move(clip)); }

void AudioManager::StartMusic(const ClipPtr& clip) {
    for (auto& runner : bgAudioList) runner->Stop();
    bgAudioList[0]->Play(clip, 0, 0.0f);
}

void AudioManager::PlayBgAudio(const std::string& path) {
    if (!Music()) return;
    if (ClipPtr clip = CachedClip(path)) {
        StartMusic(clip);
        return;
    }
    // the switch is not asked again on arrival: music asked for while on starts
    ResLoader::LoadAudio(path, [path](std::shared_ptr<eng::assets::AudioClip> loaded) {
        if (!HasInstance()) return;
        AudioManager& self = instance();
        self.Remember(path, loaded);
        if (loaded) self.StartMusic(loaded);
    });
}

void AudioManager::PlayAudio(const std::string& path, int loopNum, float delay) {
    if (ClipPtr clip = CachedClip(path)) {
        PlayAudio(clip, loopNum, delay);
        return;
    }
    ResLoader::LoadAudio(path, [path, loopNum, delay](std::shared_ptr<eng::assets::AudioClip> loaded) {
        if (!HasInstance()) return;
        AudioManager& self = instance();
        self.Remember(path, loaded);
        self.PlayAudio(ClipPtr(loaded), loopNum, delay);
    });
}

void AudioManager::PlayAudio(const ClipPtr& clip, int loopNum, float delay) {
    if (!Sound() || !clip) return;
    TakeFreePlayer().Play(clip, loopNum, delay);
}

AudioRunner& AudioManager::TakeFreePlayer() {
    const int n = static_cast<int>(audioPool.size());
    for (int i = 0; i < n; ++i) {
        const int index = (i + poolIdx) % n;
        if (!audioPool[index]->IsUse()) {
            poolIdx = (index + 1) % n;
            return *audioPool[index];
        }
    }
    audioPool.push_back(std::make_unique<AudioRunner>());
    poolIdx = 0;
    return *audioPool.back();
}

}  // namespace Orvane
