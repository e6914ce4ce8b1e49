// The settled model against the whole level driver: the driver's fixture levels, read as level
// sources, are solved in the settled model for a colour seed; the winning taps are then played
// through the driver with the same seed, settled tap by tap, and must win there too, with the
// same boxes in the same order.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/system/random.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/state/level_global.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/solve.h"

namespace levelgen {
namespace {

using namespace Orvane;
using Ev = GameGlobalEventConfig;

Source FromFixture(const FixtureLevel& f) {
    Source s;
    s.id = f.id;
    s.model = f.id;
    s.row.match_indexs = f.matchIndexs;
    s.row.match_colors = f.matchColors;
    s.row.match_colors_rd = f.matchColorsRd;
    s.row.box_weights = f.boxWeights;
    s.row.isUseweight = f.isUseweight;
    for (const auto& fi : f.items) {
        SrcItem item;
        item.id = fi.id;
        item.name = "f" + std::to_string(10000 + fi.id).substr(1) + "_1";
        item.layer = fi.layer;
        item.pos = {fi.pos.x, fi.pos.y, 0};
        const double w = fi.size.x / 2, h = fi.size.y / 2;
        item.outline = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
        item.hinge = fi.hinge;
        item.previous = fi.previous;
        for (const auto& fn : fi.nails) item.nails.push_back({{fn.at.x, fn.at.y}, fn.shape, fn.ice, fn.color});
        s.items.push_back(std::move(item));
    }
    s.ropes = f.ropes;
    return s;
}

class DriverAgreementTest : public eng::testing::AppFixture {
protected:
    void Start(int id, unsigned long long seed) {
        installed_ = InstallFixtureLevels(FixtureLevels());
        ASSERT_TRUE(Boot([this] {
            mgr_ = BuildLevelDriver();
            player_ = eng::GameObject::Create("AutoPlayer")->AddComponent<LevelAutoPlayer>();
            player_->driver = mgr_;
            player_->policy = LevelAutoPlayer::Policy::Settled;
        }));
        PubSubManager::instance().Register(Ev::EventId_Game_LevelWin, winCounter_, PlainHandler([this] { ++wins_; }, this, 1));
        eng::random::Seed(seed);
        LevelManager::SetLevelToPlay(id, LevelType::Normal);
        mgr_->LoadLevel(0);
        StepFrames(2);
        PubSubManager::instance().Publish(Ev::EventId_Game_UIStageComplete);
        StepFrames(1);
    }
    LevelManager* mgr_ = nullptr;
    LevelAutoPlayer* player_ = nullptr;
    std::shared_ptr<void> installed_;
    eng::Object winCounter_;  // an id drawn like every object's, shared with no plate or nail
    int wins_ = 0;
};

TEST_F(DriverAgreementTest, TapsThatWinInTheSettledModelWinInTheDriver) {
    const auto& fixtures = FixtureLevels();
    for (const auto& fixture : fixtures) {
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE("fixture " + std::to_string(fixture.id) + " seed " + std::to_string(k));
            Built b;
            std::string error;
            ASSERT_TRUE(Build(FromFixture(fixture), b, &error)) << error;
            const auto deal = Orvane::model::DealColours(b.level, ColourSeed(fixture.id, k));
            const SolveResult r = Solve(b.level, deal);
            ASSERT_TRUE(r.won);
            TearDown();
            SetUp();
            wins_ = 0;
            Start(fixture.id, ColourSeed(fixture.id, k));
            std::vector<int> boxes;
            for (const auto c : LevelGlobal::MatchColorList()) boxes.push_back(static_cast<int>(c));
            EXPECT_EQ(boxes, deal.boxColors);
            player_->Play(r.taps);
            EXPECT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 60)) << player_->EventLog();
            EXPECT_EQ(mgr_->GetSpareObjNum(), 0);  // every nail ended in a box, as in the settled play
        }
    }
}

// An object that drew the id the win counter once used as a constant (a plate or nail
// leaving the bus) leaves the counter subscribed: the winning taps still count as a win
// instead of running out the frames.
TEST_F(DriverAgreementTest, AnObjectLeavingTheBusUnderItsOwnIdLeavesTheWinCounter) {
    const auto& fixture = FixtureLevels().front();
    Built b;
    std::string error;
    ASSERT_TRUE(Build(FromFixture(fixture), b, &error)) << error;
    const SolveResult r = Solve(b.level, Orvane::model::DealColours(b.level, ColourSeed(fixture.id, 1)));
    ASSERT_TRUE(r.won);
    Start(fixture.id, ColourSeed(fixture.id, 1));
    ASSERT_NE(winCounter_.GetInstanceId(), 77);
    PubSubManager::instance().unRegister(77);
    player_->Play(r.taps);
    EXPECT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 60)) << player_->EventLog();
}

}  // namespace
}  // namespace levelgen
