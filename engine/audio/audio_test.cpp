#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_length.h"
#include "engine/audio/mixer.h"
#include "engine/audio/registration.h"
#include "engine/loop/time.h"
#include "engine/testing/app_fixture.h"

namespace eng::audio {
namespace {

class AudioTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        RegisterComponents();
        assets::SetRoot("engine/audio/testdata");  // tests run from the source root
    }

    std::shared_ptr<const assets::AudioClip> Load(const std::string& address) {
        std::string error;
        auto clip = std::dynamic_pointer_cast<assets::AudioClip>(assets::LoadNow(address, &error));
        EXPECT_NE(clip, nullptr) << error;
        return clip;
    }

    AudioSource* MakeSource() {
        auto* source = GameObject::Create("AudioItem")->AddComponent<AudioSource>();
        source->SetClip(Load("Assets/tone.ogg"));
        StepFrames(1, kStep);  // the source starts with its object
        ClearCalls();
        return source;
    }

    static constexpr float kStep = 0.05f;
};

TEST_F(AudioTest, AClipKnowsItsLengthFromTheFile) {
    auto ogg = Load("Assets/tone.ogg");
    ASSERT_NE(ogg, nullptr);
    EXPECT_NEAR(ogg->Length(), 0.75f, 1e-3f);
    EXPECT_EQ(ogg->Name(), "tone");
    auto wav = Load("Assets/tone.wav");
    ASSERT_NE(wav, nullptr);
    EXPECT_NEAR(wav->Length(), 0.25f, 1e-3f);

    std::string error;
    EXPECT_LT(OggLength("OggS but not really", &error), 0.0);
    EXPECT_FALSE(error.empty());
    EXPECT_LT(WavLength(std::string("RIFF\x10\0\0\0WAVEdata", 16), &error), 0.0);
}

TEST_F(AudioTest, TheMixerLogsPlayPauseResumeAndStopWithTheClock) {
    AudioSource* source = MakeSource();
    const double t0 = Time::UnscaledTimeSinceStart();
    source->SetLoop(true);
    source->Play();
    StepFrames(4, kStep);
    source->Pause();
    StepFrames(10, kStep);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);  // music resumes where it stopped
    source->UnPause();
    StepFrames(2, kStep);
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4f);
    source->Stop();

    const auto& calls = Calls();
    ASSERT_EQ(calls.size(), 4u);
    const struct {
        const char* op;
        double at;
    } expected[] = {{"play", 0.0}, {"pause", 0.2}, {"resume", 0.7}, {"stop", 0.8}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].op, expected[i].op);
        EXPECT_NEAR(calls[i].time - t0, expected[i].at, 1e-4) << calls[i].op;
        EXPECT_EQ(calls[i].source, source->GetInstanceId());
    }
    EXPECT_EQ(calls[0].clip, "tone");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioTest, ADelayedPlayWaitsThenStartsAndAClipPlayedOnceEnds) {
    AudioSource* source = MakeSource();
    const double t0 = Time::UnscaledTimeSinceStart();
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->IsPlaying());  // waiting counts as playing
    StepFrames(12, kStep);
    ASSERT_EQ(CountCalls("playDelayed", "tone"), 1);
    EXPECT_FLOAT_EQ(Calls()[0].delay, 0.5f);
    ASSERT_EQ(CountCalls("start"), 1);
    EXPECT_NEAR(Calls()[1].time - t0, 0.5, kStep + 1e-4);
    EXPECT_NEAR(source->Time(), 0.1f, 1e-3f);
    StepFrames(13, kStep);  // 0.75 s into a 0.75 s clip
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(CountCalls("play"), 0);
}

TEST_F(AudioTest, ASoundGoesOnWhileTheGameIsPausedAndStopsWithItsObject) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    Time::SetTimeScale(0.0f);
    source->Play();
    StepFrames(20, kStep);  // 1 s of a 0.75 s loop
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(CountCalls("stop"), 1);
}

TEST_F(AudioTest, ChangingTheLoopFlagDuringAPlayKeepsTheSourceAndTheMixerAgreed) {
    for (bool startLooped : {true, false}) {
        AudioSource* source = MakeSource();
        source->SetLoop(startLooped);
        source->Play();
        source->SetLoop(!startLooped);
        StepFrames(20, kStep);  // 1 s of a 0.75 s clip
        ASSERT_EQ(CountCalls("play"), 1);
        ASSERT_EQ(Calls()[0].loop, startLooped);
        EXPECT_EQ(source->IsPlaying(), startLooped) << "the mixer was told loop " << startLooped;
        source->Stop();
        EXPECT_EQ(CountCalls("stop"), startLooped ? 1 : 0) << "a sound still looping must be stopped";
    }
}

TEST_F(AudioTest, ASourceWithoutAClipPlaysNothing) {
    auto* source = GameObject::Create("Empty")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Log().Contains("has no clip"));
}

}  // namespace
}  // namespace eng::audio

namespace eng::audio {
namespace {

TEST_F(AudioTest, TheDeviceWhenThereIsOnePlaysTheSameCalls) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on a build machine
    if (!OpenDevice()) GTEST_SKIP() << "no audio driver at all";
    EXPECT_TRUE(DeviceOpen());
    AudioSource* source = MakeSource();
    source->PlayDelayed(0.1f);
    StepFrames(4, kStep);
    source->Pause();
    source->UnPause();
    source->SetVolume(0.5f);
    source->Stop();
    source->SetClip(Load("Assets/tone.wav"));
    source->Play();
    EXPECT_EQ(Calls().size(), 7u);
    EXPECT_TRUE(OpenDevice());  // opened once
}

}  // namespace
}  // namespace eng::audio
