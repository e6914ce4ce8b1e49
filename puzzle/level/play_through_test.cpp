/*
 * Plays the fixture levels to a win through the real level driver, with an autoplayer doing the
 * tapping. Start boots the app, seeds the random numbers, loads one level and counts win events; a
 * test then hands the autoplayer a tap list or a recorded input log and steps frames until a win
 * is counted. The replay tests run the same level twice and expect identical event logs, so both
 * runs must begin from the same seed and the same model pose. A test that starts more than once
 * has to tear down, set up and zero the win count in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/config/global_config.h"
#include "engine/scene/game_object.h"
#include "engine/system/random.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/nail_obj.h"
#include "engine/scene/transform.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;

// Winning tap lists of the fixture levels, checked by hand against their layout:
// covered nails after the plates that cover them, locked plates last.
const std::vector<std::vector<int>>& FixtureTaps() {
    // Row 0 belongs to level 1, so the tests look up level - 1; a level added to the fixtures
    // needs its row here as well.
    static const std::vector<std::vector<int>> taps = {
        {0, 1, 2},
        {0, 1, 2, 3, 4, 5},
        {3, 4, 5, 0, 1, 2},
        {0, 1, 2},
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {0, 1, 2},
        {0, 1, 2, 3, 4, 5},
        {0, 1, 2, 3, 4, 5},
        {0, 1, 2, 3, 4, 5},
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {0, 1, 2, 3, 4, 5},
        {0, 1, 2},
    };
    return taps;
}

class PlayThroughTest : public eng::testing::AppFixture {
protected:
    // The order matters: the levels are installed before the boot callback builds the driver, and
    // the seed and the level to play are set before LoadLevel. The stage-complete event is
    // published two frames after the load, followed by one more frame before the test begins to
    // play.
    void Start(int id, int seed, LevelAutoPlayer::Policy policy) {
        installed_ = InstallFixtureLevels(FixtureLevels());
        ASSERT_TRUE(Boot([this, policy] {
            mgr_ = BuildLevelDriver();
            player_ = eng::GameObject::Create("AutoPlayer")->AddComponent<LevelAutoPlayer>();
            player_->driver = mgr_;
            player_->policy = policy;
        }));
        PubSubManager::instance().Register(Ev::EventId_Game_LevelWin, 77,
                                           PlainHandler([this] { ++wins_; }, this, 1));
        // Level and seed together pick the random sequence, for instance 5003 for level 5 with
        // seed 3, so a second Start with the same pair repeats it.
        eng::random::Seed(static_cast<std::uint64_t>(id) * 1000 + static_cast<std::uint64_t>(seed));
        LevelManager::SetLevelToPlay(id, LevelType::Normal);
        mgr_->LoadLevel(0);
        StepFrames(2);
        PubSubManager::instance().Publish(Ev::EventId_Game_UIStageComplete);
        StepFrames(1);
    }
    // Both pointers are set anew by the boot callback in Start, so after a TearDown they must not
    // be used until Start has run again.
    LevelManager* mgr_ = nullptr;
    LevelAutoPlayer* player_ = nullptr;
    std::shared_ptr<void> installed_;
    // Belongs to the test object, so calling TearDown and SetUp by hand does not reset it; left at
    // 1, it would end the next wait at once.
    int wins_ = 0;
};

struct PlayCase {
    int level;
    int seed;
    LevelAutoPlayer::Policy policy;
};

class EveryFixtureLevel : public PlayThroughTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(EveryFixtureLevel, IsWonByItsTapListThroughTheWholeDriver) {
    const PlayCase& c = GetParam();
    Start(c.level, c.seed, c.policy);
    player_->Play(FixtureTaps()[static_cast<std::size_t>(c.level - 1)]);
    // The wait ends on the first win and gives up after 2400; the event log is printed on failure
    // to show how far the play got.
    EXPECT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 40)) << player_->EventLog();
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
}

// Each level is played settled with seeds 1 and 2, and four of them once more aggressively: twelve
// levels would make 24 + 4 = 28 cases.
std::vector<PlayCase> Cases() {
    std::vector<PlayCase> cases;
    for (int level = 1; level <= static_cast<int>(FixtureLevels().size()); ++level) {
        for (int seed = 1; seed <= 2; ++seed) cases.push_back({level, seed, LevelAutoPlayer::Policy::Settled});
    }
    for (int level : {1, 2, 5, 7}) cases.push_back({level, 1, LevelAutoPlayer::Policy::Aggressive});
    return cases;
}

// Gives names such as L5_s1_settled. The policy has to be part of the name, because level 5 with
// seed 1 occurs under both policies and test names must be unique.
INSTANTIATE_TEST_SUITE_P(Fixtures, EveryFixtureLevel, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return "L" + std::to_string(info.param.level) + "_s" + std::to_string(info.param.seed) +
           (info.param.policy == LevelAutoPlayer::Policy::Settled ? "_settled" : "_aggressive");
});

TEST_F(PlayThroughTest, APlayLogReplaysToTheSameEventLog) {
    Start(5, 3, LevelAutoPlayer::Policy::Settled);
    player_->Play(FixtureTaps()[4]);
    ASSERT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 40));
    // The log, its hash and the text are taken as copies here, since the second Start replaces the
    // player they come from.
    const auto log = player_->InputLog();
    const auto hash = player_->EventLogHash();
    const std::string events = player_->EventLog();
    TearDown();
    SetUp();
    wins_ = 0;
    Start(5, 3, LevelAutoPlayer::Policy::Settled);
    player_->Replay(log);
    ASSERT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 40));
    EXPECT_EQ(player_->EventLogHash(), hash);
    EXPECT_EQ(player_->EventLog(), events);
}

// Between the press and the release of a tap the model may still turn (a drag's carry-on, the
// idle turn): the release takes whatever nail it then lies over. The autoplayer lets a tap go
// only on the nail it aims at, and tries that one again.
TEST_F(PlayThroughTest, ATapIsLetGoOnlyOnTheNailItWasAimedAt) {
    for (const float turn : {90.0f, 180.0f, 270.0f}) {
        Start(5, 1, LevelAutoPlayer::Policy::Settled);
        player_->Play(FixtureTaps()[4]);
        // True while the newest input is a press, which is the moment between pressing and letting
        // go that this test needs.
        const auto pressed = [this] {
            const auto& log = player_->InputLog();
            return !log.empty() && log.back().phase == LevelAutoPlayer::Phase::Down;
        };
        ASSERT_TRUE(StepUntil(pressed, 60 * 10)) << turn;
        mgr_->model->Rotate({0.0f, 1.0f, 0.0f}, turn);
        StepFrames(2);
        int taken = 0;
        // Adds one for each nail that has left the None state; empty entries count as zero. A
        // release on the wrong nail would show up here.
        for (const auto& nail : mgr_->NailObjs()) taken += nail && nail->State() != NailObjState::None;
        EXPECT_EQ(taken, 0) << "turned " << turn << "\n" << player_->EventLog();
        EXPECT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 60)) << "turned " << turn << "\n" << player_->EventLog();
        // Every angle gets a fresh app. The last pass also ends with a SetUp, which leaves an app
        // for the fixture's own TearDown to take down.
        TearDown();
        SetUp();
        wins_ = 0;
    }
}

class TurnedAwayModel : public PlayThroughTest, public ::testing::WithParamInterface<LevelAutoPlayer::Policy> {};

// The player has turned the model a quarter round: the nails of each plate line up one behind
// the other, so the autoplayer has to turn it back with drags before a tap reaches most of them.
TEST_P(TurnedAwayModel, IsTurnedBackByDragsThatTheLogReplays) {
    // Shared by the first play and the replay, because the quarter turn is made on the model
    // directly and not by the player: the replay must repeat it before the logged input fits.
    auto play = [this](auto&& begin) {
        Start(5, 1, GetParam());
        mgr_->model->Rotate({0.0f, 1.0f, 0.0f}, 90.0f);
        begin();
        EXPECT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 60)) << player_->EventLog();
    };
    play([this] { player_->Play(FixtureTaps()[4]); });
    EXPECT_GT(player_->Drags(), 0);
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
    const auto log = player_->InputLog();
    const std::string events = player_->EventLog();
    // Move events in the log show that the drags were recorded as input, so the replay below turns
    // the model back through them too.
    const auto moves = std::count_if(log.begin(), log.end(), [](const LevelAutoPlayer::InputEvent& e) {
        return e.phase == LevelAutoPlayer::Phase::Move;
    });
    EXPECT_GT(moves, 0);
    TearDown();
    SetUp();
    wins_ = 0;
    play([this, &log] { player_->Replay(log); });
    EXPECT_EQ(player_->EventLog(), events);
}

INSTANTIATE_TEST_SUITE_P(Policies, TurnedAwayModel,
                         ::testing::Values(LevelAutoPlayer::Policy::Settled, LevelAutoPlayer::Policy::Aggressive),
                         [](const auto& info) {
                             return info.param == LevelAutoPlayer::Policy::Settled ? "settled" : "aggressive";
                         });

}  // namespace
}  // namespace Orvane
