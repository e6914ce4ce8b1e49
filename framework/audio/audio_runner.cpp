#include "framework/audio/audio_runner.h"

#include "engine/assets/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "framework/time/timer_manager.h"

namespace Orvane {

AudioRunner::AudioRunner() : id_(eng::NextObjectId()) {
    auto* object = eng::GameObject::Create("AudioItem");
    eng::DontDestroyOnLoad(object);
    aSource_ = object->AddComponent<eng::audio::AudioSource>();
}

AudioRunner::~AudioRunner() {
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(id_);
    if (auto* source = aSource_.Get()) eng::DestroyImmediate(source->GetGameObject());
}

void AudioRunner::Play(std::shared_ptr<const eng::assets::AudioClip> clip, int loopNum, float delay) {
    auto* source = aSource_.Get();
    if (source == nullptr) return;
    if (isUse_ && source->Clip() == clip) return;
    loopNum_ = loopNum;
    delay_ = delay;
    isUse_ = true;
    source->SetClip(std::move(clip));
    source->SetLoop(loopNum <= 0);
    source->Stop();
    StartOne();
}

void AudioRunner::StartOne() {
    auto* source = aSource_.Get();
    if (source == nullptr) return;
    if (delay_ > 0.0f) {
        source->PlayDelayed(delay_);
    } else {
        source->Play();
    }
    if (loopNum_ <= 0) return;
    const float length = source->Clip() ? source->Clip()->Length() : 0.0f;
    TimerManager::instance().Register(delay_ + length, id_, TimerCallback(this, &AudioRunner::PlayComplete), false);
}

void AudioRunner::PlayComplete() {
    if (loopNum_ == 1) {
        Reset();
        return;
    }
    --loopNum_;
    StartOne();
}

void AudioRunner::Reset() {
    if (auto* source = aSource_.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    isUse_ = false;
}

void AudioRunner::Pause() {
    if (!isUse_) return;
    if (auto* source = aSource_.Get()) source->Pause();
}

void AudioRunner::UnPause() {
    if (!isUse_) return;
    if (auto* source = aSource_.Get()) source->UnPause();
}

void AudioRunner::Stop() {
    // a counted play stopped early must not free the player again later
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(id_);
    Reset();
}

}  // namespace Orvane
