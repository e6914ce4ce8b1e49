// Generated levels through the whole game: the driver loads each sampled level from its compiled
// template and its rows in the shipped tables, deals its colours for a certified seed and is
// played by the certificate's winning taps for that seed, settled tap by tap. It must win with
// the boxes the settled model deals, in the same order, and an empty spare row.
#include <algorithm>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "engine/assets/assets.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/system/random.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/nail_obj.h"
#include "puzzle/objects/object_registration.h"
#include "puzzle/state/level_global.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/shipped_tables.h"
#include "tools/levelgen/solve.h"

namespace levelgen {
namespace {

using namespace Orvane;
using Ev = GameGlobalEventConfig;

class GeneratedPlayTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::assets::SetRoot(std::filesystem::current_path() / "assets");
        InstallShippedLevelTables();
        // the spare row the levels are certified with, so that a loss the model has the driver has too
        savedSlots_ = {GlobalConfig::DefaultSpareSlotNum(), GlobalConfig::MaxSpareSlotNum()};
        GlobalConfig::DefaultSpareSlotNum() = kDefaultSpareSlots;
        GlobalConfig::MaxSpareSlotNum() = std::max(GlobalConfig::MaxSpareSlotNum(), kDefaultSpareSlots);
    }
    void TearDown() override {
        GlobalConfig::DefaultSpareSlotNum() = savedSlots_.first;
        GlobalConfig::MaxSpareSlotNum() = savedSlots_.second;
        ClearShippedLevelTables();
        AppFixture::TearDown();
    }
    static LevelType KindOf(const std::string& kind) { return kind == "easter" ? LevelType::Easter : LevelType::Normal; }
    void Start(int id, LevelType type, unsigned long long seed) {
        ASSERT_TRUE(Boot([this] {
            eng::physics::RegisterComponents();
            eng::render::RegisterRenderComponents();
            eng::rope::RegisterComponents();
            RegisterObjectComponents();
            mgr_ = BuildLevelDriver();
            player_ = eng::GameObject::Create("AutoPlayer")->AddComponent<LevelAutoPlayer>();
            player_->driver = mgr_;
            player_->policy = LevelAutoPlayer::Policy::Settled;
        }));
        PubSubManager::instance().Register(type == LevelType::Easter ? Ev::EventId_Game_EasterLevelWin
                                                                     : Ev::EventId_Game_LevelWin,
                                           77, PlainHandler([this] { ++wins_; }, this, 1));
        eng::random::Seed(seed);
        LevelManager::SetLevelToPlay(id, type);
        if (type == LevelType::Normal) {
            mgr_->LoadLevel(0);
        } else {
            mgr_->LoadNonNormalLevel(0);
        }
        ASSERT_TRUE(StepUntil([] { return !LevelGlobal::MatchColorList().empty(); }, 600));
        PubSubManager::instance().Publish(Ev::EventId_Game_UIStageComplete);
        StepFrames(1);
    }
    LevelManager* mgr_ = nullptr;
    LevelAutoPlayer* player_ = nullptr;
    int wins_ = 0;
    std::pair<int, int> savedSlots_;
};

struct Sample {
    const char* kind;
    int id;
};

class SampledLevel : public GeneratedPlayTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(SampledLevel, IsWonThroughTheDriverByItsCertifiedTaps) {
    const Sample sample = GetParam();
    Source s;
    std::string error;
    ASSERT_TRUE(LoadSource(SourcePath(".", {sample.kind, sample.id}), s, &error)) << error;
    Built b;
    ASSERT_TRUE(Build(s, b, &error)) << error;
    int k = 0;  // the first certified seed the certificate claims (not struck as lost in the driver)
    const auto& struck = s.certificate.driver_lost;
    while (k < static_cast<int>(s.certificate.taps.size()) &&
           (s.certificate.taps[k].empty() || std::find(struck.begin(), struck.end(), k) != struck.end()))
        ++k;
    ASSERT_LT(k, static_cast<int>(s.certificate.taps.size()));
    SCOPED_TRACE("seed " + std::to_string(k));
    const auto seed = ColourSeed(s.id, k);
    const auto deal = Orvane::model::DealColours(b.level, seed);
    Start(s.id, KindOf(sample.kind), seed);
    std::vector<int> boxes;
    for (const auto c : LevelGlobal::MatchColorList()) boxes.push_back(static_cast<int>(c));
    EXPECT_EQ(boxes, deal.boxColors);
    std::vector<int> nails;  // in the tap lists' order: items in model order, nails in item order
    for (const auto& nail : mgr_->NailObjs()) nails.push_back(nail ? static_cast<int>(nail->ColorType) : -1);
    EXPECT_EQ(nails, deal.nailColors);
    player_->Play(DecodeTaps(s.certificate.taps[static_cast<std::size_t>(k)], s.NailCount()));
    EXPECT_TRUE(StepUntil([this] { return wins_ > 0; }, 60 * 120)) << player_->EventLog();
    EXPECT_EQ(mgr_->GetSpareObjNum(), 0);
}

// The first levels of each mechanic (stars 12, locks 25, all-random colours 100, ice 541, chains
// 566) and levels whose nails show only once the model is turned (100, 250, Easter 3).
INSTANTIATE_TEST_SUITE_P(Levels, SampledLevel,
                         ::testing::Values(Sample{"normal", 1}, Sample{"normal", 2}, Sample{"normal", 12},
                                           Sample{"normal", 25}, Sample{"normal", 100}, Sample{"normal", 250},
                                           Sample{"normal", 541}, Sample{"normal", 566}, Sample{"easter", 3}),
                         [](const auto& info) { return std::string(info.param.kind) + std::to_string(info.param.id); });

}  // namespace
}  // namespace levelgen
