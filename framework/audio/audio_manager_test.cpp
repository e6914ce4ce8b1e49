#include "framework/audio/audio_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset.h"
#include "engine/assets/assets.h"
#include "engine/audio/mixer.h"
#include "engine/audio/registration.h"
#include "engine/storage/store.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

using eng::audio::CountCalls;

class AudioManagerTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::audio::RegisterComponents();
        eng::assets::SetRoot("assets");  // tests run from the source root
        eng::audio::ClearCalls();
    }
    AudioManager& Audio() { return AudioManager::instance(); }
    // Loads one clip into the cache with sound off, so nothing plays.
    void Preload(const std::string& name) {
        const bool was = Audio().Sound();
        Audio().SetSound(false);
        Audio().PlayAudio(name);
        ASSERT_TRUE(StepUntil([&] { return Audio().CachedClip(name) != nullptr; }, 10));
        Audio().SetSound(was);
        eng::audio::ClearCalls();
    }
    int Busy() {
        int busy = 0;
        for (const auto& runner : Audio().AudioPool()) busy += runner->IsUse() ? 1 : 0;
        return busy;
    }
};

TEST_F(AudioManagerTest, EveryClipTheGamePlaysExistsAsAShortOgg) {
    const std::vector<std::string> names = {
        AudioConfig::BGM, AudioConfig::BGM2, AudioConfig::BGMChristmas, AudioConfig::ButtonClick,
        AudioConfig::BoxClose, AudioConfig::CollectProgress, AudioConfig::DingziBox, AudioConfig::DingziBar,
        AudioConfig::DingziClick01, AudioConfig::PropKong, AudioConfig::PropQiaosui, AudioConfig::PropClean,
        AudioConfig::Reward, AudioConfig::GameLose, AudioConfig::GameWin, AudioConfig::Chest_jump,
        AudioConfig::Chest_open, AudioConfig::MainpageGetStar, AudioConfig::BuildAreaComplete,
        AudioConfig::BuildComplete, AudioConfig::TurntableStart, AudioConfig::TurntableReward,
        AudioConfig::TurntableProgress, AudioConfig::MainpageSwitch, AudioConfig::prop_in,
        AudioConfig::level_ClickItemEvent, AudioConfig::progress_broken, AudioConfig::progress,
        AudioConfig::Popups, "Sound/Button"};
    for (const auto& name : names) {
        std::string error;
        auto clip = std::dynamic_pointer_cast<eng::assets::AudioClip>(
            eng::assets::LoadNow("Assets/Adr/Audio/" + name + ".ogg", &error));
        ASSERT_NE(clip, nullptr) << name << ": " << error;
        EXPECT_GT(clip->Length(), 0.02f) << name;
        EXPECT_LE(clip->Length(), 10.0f) << name;
    }
}

TEST_F(AudioManagerTest, SwitchesAreOnForANewPlayerAndKeptInTheStoreAsZeroOnOneOff) {
    EXPECT_TRUE(Audio().Music());
    EXPECT_TRUE(Audio().Sound());
    Audio().SetMusic(false);
    EXPECT_EQ(eng::storage::Default().GetInt("Music", -1), 1);
    Audio().SetSound(false);
    EXPECT_EQ(eng::storage::Default().GetInt("Sound", -1), 1);
    EXPECT_FALSE(Audio().Music());
    EXPECT_FALSE(Audio().Sound());
    Audio().SetMusic(true);
    EXPECT_EQ(eng::storage::Default().GetInt("Music", -1), 0);
}

TEST_F(AudioManagerTest, AStoredSwitchIsReadOnFirstUse) {
    ASSERT_TRUE(eng::storage::Default().SetInt("Sound", 1));
    EXPECT_FALSE(Audio().Sound());
    EXPECT_TRUE(Audio().Music());
}

TEST_F(AudioManagerTest, SoundOffLoadsAndKeepsTheClipButPlaysNothing) {
    Audio().SetSound(false);
    Audio().PlayAudio(AudioConfig::DingziBox);
    StepFrames(5);
    EXPECT_NE(Audio().CachedClip(AudioConfig::DingziBox), nullptr);
    EXPECT_EQ(CountCalls("play"), 0);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(AudioManagerTest, AFourthOverlappingSoundGrowsThePoolAndTheSearchStartsAgainAtTheFirst) {
    Preload(AudioConfig::BoxClose);
    for (int i = 0; i < 3; ++i) Audio().PlayAudio(AudioConfig::BoxClose);
    EXPECT_EQ(Audio().AudioPool().size(), 3u);
    Audio().PlayAudio(AudioConfig::BoxClose);
    EXPECT_EQ(Audio().AudioPool().size(), 4u);
    EXPECT_EQ(Audio().PoolIdx(), 0);
    EXPECT_EQ(Busy(), 4);
    EXPECT_EQ(CountCalls("play", "BoxClose"), 4);

    // all free again after the clip: the pool stays at four and is reused in rotation
    AdvanceTime(1.0f);
    EXPECT_EQ(Busy(), 0);
    Audio().PlayAudio(AudioConfig::BoxClose);
    EXPECT_TRUE(Audio().AudioPool()[0]->IsUse());
    EXPECT_EQ(Audio().PoolIdx(), 1);
    EXPECT_EQ(Audio().AudioPool().size(), 4u);
}

TEST_F(AudioManagerTest, ACountedSoundPlaysEachTimeAfterItsDelayAndThenFreesItsPlayer) {
    Preload(AudioConfig::Reward);
    const float length = Audio().CachedClip(AudioConfig::Reward)->Length();
    Audio().PlayAudio(AudioConfig::Reward, 2, 0.5f);
    EXPECT_EQ(CountCalls("playDelayed", "Reward"), 1);
    AdvanceTime(0.5f + length + 0.05f);
    EXPECT_EQ(CountCalls("playDelayed", "Reward"), 2);
    EXPECT_TRUE(Audio().AudioPool()[0]->IsUse());
    AdvanceTime(0.5f + length);
    EXPECT_FALSE(Audio().AudioPool()[0]->IsUse());
    EXPECT_EQ(CountCalls("playDelayed", "Reward"), 2);
    EXPECT_EQ(CountCalls("start"), 2);
}

TEST_F(AudioManagerTest, MusicSwitchedOffAndOnResumesWhereItStopped) {
    Audio().PlayBgAudio(AudioConfig::BGM);
    ASSERT_TRUE(StepUntil([&] { return Audio().BgAudioList()[0]->IsUse(); }, 10));
    AdvanceTime(1.0f);
    auto* source = Audio().BgAudioList()[0]->Source();
    Audio().SetMusic(false);
    const float at = source->Time();
    EXPECT_GT(at, 0.9f);
    AdvanceTime(2.0f);
    EXPECT_FLOAT_EQ(source->Time(), at);
    Audio().SetMusic(true);
    EXPECT_EQ(CountCalls("pause"), 1);
    EXPECT_EQ(CountCalls("resume"), 1);
    EXPECT_EQ(CountCalls("play", "BGM"), 1);
    AdvanceTime(0.5f);
    EXPECT_NEAR(source->Time(), at + 0.5f, 0.05f);
}

TEST_F(AudioManagerTest, MusicOffAtTheStartPlaysNothingUntilTheNextTrackIsAskedFor) {
    Audio().SetMusic(false);
    Audio().PlayBgAudio(AudioConfig::BGM2);
    StepFrames(5);
    Audio().SetMusic(true);
    StepFrames(2);
    EXPECT_EQ(eng::audio::Calls().size(), 0u);
    Audio().PlayBgAudio(AudioConfig::BGM2);
    ASSERT_TRUE(StepUntil([] { return CountCalls("play", "BGM02") == 1; }, 10));
}

TEST_F(AudioManagerTest, TheSameTrackAgainRestartsItAndTwoEarlyAsksLoadOnce) {
    Audio().PlayBgAudio(AudioConfig::BGM);
    Audio().PlayBgAudio(AudioConfig::BGM);
    StepFrames(5);
    EXPECT_EQ(CountCalls("play", "BGM"), 2);
    EXPECT_EQ(eng::assets::RefCount("Assets/Adr/Audio/BGM.ogg"), 1);
    AdvanceTime(1.0f);
    Audio().PlayBgAudio(AudioConfig::BGM);
    EXPECT_EQ(CountCalls("play", "BGM"), 3);
    EXPECT_LT(Audio().BgAudioList()[0]->Source()->Time(), 0.01f);
    EXPECT_TRUE(Audio().BgAudioList()[0]->Source()->Loop());
}

}  // namespace
}  // namespace Orvane
