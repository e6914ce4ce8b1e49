// The autoplayer plays levels through the whole driver: the logic and physics cost of a
// frame, its heap allocations (Bullet's included: the physics module takes its blocks from
// operator new), the level's load time cold and warm, and how far the play gets: the
// simulated time to the win beside the lower bound the animations set (a box every 0.95 s
// per open position), or the boxes closed before a loss. Frames that handle a tap are
// counted apart from the rest of play (flights, swings, falls, landings, box changes, zooms).
//
// Levels: the largest generated level of the shipped tables (most nails, then most plates),
// played by its certified taps in throughput mode (a tap every 12 frames) and settled; and a
// bench level of ten plates and ten boxes.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "engine/rope/rope.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/system/random.h"
#include "engine/testing/worlds/worlds.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/object_registration.h"
#include "puzzle/state/level_global.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"

namespace {

using Orvane::FixtureItem;
using Orvane::FixtureLevel;
using Orvane::LevelAutoPlayer;
using Clock = std::chrono::steady_clock;
using Ev = Orvane::GameGlobalEventConfig;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 180;
constexpr int kOpenPositions = 2;
constexpr double kSecondsPerBox = 0.95;
constexpr int kBenchColours = 10;
constexpr int kLargestLevel = 420;  // 51 nails on 21 plates, 17 boxes

// Ten plates of three nails, one colour each, side by side on one layer.
FixtureLevel BenchLevel() {
    FixtureLevel level;
    level.id = 1;
    for (int c = 1; c <= kBenchColours; ++c) {
        level.matchColors.push_back(c);
        level.matchIndexs.push_back(c);
        FixtureItem item;
        item.id = c;
        item.pos = {c % 2 == 0 ? 1.4f : -1.4f, 4.0f - 0.9f * static_cast<float>(c - 1)};
        item.size = {2.2f, 0.8f};
        item.nails = {{{-0.75f, 0.0f}, c}, {{0.0f, 0.0f}, c}, {{0.75f, 0.0f}, c}};
        level.items.push_back(item);
    }
    return level;
}

template <typename Reader>
std::unique_ptr<Reader> ReadTable(const std::string& file) {
    std::string text;
    levelgen::ReadText(std::string(LEVEL_BENCH_ROOT) + "/assets/Adr/Config/" + file + ".json", text);
    return GameConfig::BuildReader<Reader>(text);
}

// The shipped level tables and templates, as the game loads them.
struct GeneratedLevel {
    std::vector<int> taps;
    unsigned long long seed = 0;
    int boxes = 0;
};

bool InstallGeneratedLevel(int id, GeneratedLevel& out) {
    eng::assets::SetRoot(std::string(LEVEL_BENCH_ROOT) + "/assets");
    using namespace GameConfig;
    using Orvane::GlobalConfig;
    ConfigData::game_level = ReadTable<Game_LevelCfgReader>("Game_LevelCfg");
    ConfigData::game_level_item = ReadTable<Game_Level_ItemCfgReader>("Game_Level_ItemCfg");
    GlobalConfig::LevelCfgs() = ConfigData::game_level->GetAll();
    if (GlobalConfig::DefaultSpareSlotNum() <= 0) GlobalConfig::DefaultSpareSlotNum() = 5;
    if (GlobalConfig::MaxSpareSlotNum() <= 0) GlobalConfig::MaxSpareSlotNum() = 7;
    levelgen::Source source;
    std::string error;
    if (!levelgen::LoadSource(levelgen::SourcePath(LEVEL_BENCH_ROOT, {"normal", id}), source, &error)) return false;
    std::size_t k = 0;  // the first certified seed
    while (k < source.certificate.taps.size() && source.certificate.taps[k].empty()) ++k;
    if (k >= source.certificate.taps.size()) return false;
    out.taps = levelgen::DecodeTaps(source.certificate.taps[k], source.NailCount());
    out.seed = levelgen::ColourSeed(source.id, static_cast<int>(k));
    out.boxes = source.NailCount() / 3;
    return true;
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Play {
    LevelAutoPlayer::Policy policy = LevelAutoPlayer::Policy::Aggressive;
    int generatedLevel = 0;  // 0: the bench level
};

void PlayLevel(benchmark::State& state, const Play& play) {
    std::vector<double> frameMicros;
    std::vector<std::uint64_t> tapAllocs, playAllocs;
    double coldMs = 0, warmMs = 0, endSeconds = 0;
    int wins = 0, boxesClosed = 0, boxes = kBenchColours;
    for (auto _ : state) {
        eng::testing::FreshWorld();
        eng::log::SetEnabled(false);  // as on a player's phone, where the remote config leaves it off
        eng::scene::EnsureHooks();
        eng::physics::RegisterComponents();
        eng::render::RegisterRenderComponents();
        eng::rope::RegisterComponents();
        Orvane::RegisterObjectComponents();
        std::shared_ptr<void> installed;
        GeneratedLevel generated;
        if (play.generatedLevel > 0) {
            if (!InstallGeneratedLevel(play.generatedLevel, generated)) {
                state.SkipWithError("the level's source or tables did not load");
                return;
            }
            boxes = generated.boxes;
        } else {
            installed = Orvane::InstallFixtureLevels({BenchLevel()});
            for (int i = 0; i < 3 * kBenchColours; ++i) generated.taps.push_back(i);
        }
        const int levelId = play.generatedLevel > 0 ? play.generatedLevel : 1;
        Orvane::LevelManager* mgr = Orvane::BuildLevelDriver();
        auto* player = eng::GameObject::Create("AutoPlayer")->AddComponent<LevelAutoPlayer>();
        player->driver = mgr;
        player->policy = play.policy;
        wins = 0;
        boxesClosed = 0;
        auto& bus = Orvane::PubSubManager::instance();
        eng::Object counters;  // an id of its own, which no object leaving the bus shares
        bus.Register(Ev::EventId_Game_LevelWin, counters, Orvane::PlainHandler([&wins] { ++wins; }, &wins, 1));
        // the spare row stayed full through the loss re-check: the revive page would open
        int losses = 0;
        bus.Register(Ev::EventId_Game_LevelRevive, counters, Orvane::PlainHandler([&losses] { ++losses; }, &losses, 1));
        Orvane::LevelManager::SetLevelToPlay(levelId, LevelType::Normal);
        auto load = [&] {
            if (play.generatedLevel > 0) eng::random::Seed(generated.seed);
            auto t0 = Clock::now();
            mgr->LoadLevel(0);
            while (!mgr->LevelObj() || mgr->IsPause()) eng::loop::Step(kFrame);
            return Millis(Clock::now() - t0);
        };
        coldMs = load();
        warmMs = load();
        bus.Publish(Ev::EventId_Game_UIStageComplete);
        eng::loop::Step(kFrame);
        player->Play(generated.taps);
        const double start = eng::Time::TimeSinceStart();
        frameMicros.clear();
        tapAllocs.clear();
        playAllocs.clear();
        bool tapNext = false;  // the driver sees an injected touch on the frame after
        for (int frame = 0; frame < kMaxFrames && wins == 0 && losses == 0; ++frame) {
            const std::size_t inputs = player->InputLog().size();
            const std::uint64_t a0 = bench::AllocationCount();
            auto t0 = Clock::now();
            eng::loop::Step(kFrame);
            frameMicros.push_back(Millis(Clock::now() - t0) * 1000.0);
            (tapNext ? tapAllocs : playAllocs).push_back(bench::AllocationCount() - a0);
            // a press or a release; a drag's moves turn the model, which is play
            const auto& log = player->InputLog();
            tapNext = std::any_of(log.begin() + static_cast<std::ptrdiff_t>(inputs), log.end(),
                                  [](const LevelAutoPlayer::InputEvent& e) {
                                      return e.phase != LevelAutoPlayer::Phase::Move;
                                  });
        }
        endSeconds = eng::Time::TimeSinceStart() - start;
        boxesClosed = Orvane::LevelGlobal::CurrentMatchObjNum();
        bus.unRegister(counters.GetInstanceId());
        eng::testing::FreshWorld();
    }
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&sorted](double q) {
        return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    auto sum = [](const std::vector<std::uint64_t>& v) {
        std::uint64_t n = 0;
        for (std::uint64_t a : v) n += a;
        return static_cast<double>(n);
    };
    auto perFrame = [&sum](const std::vector<std::uint64_t>& v) {
        return v.empty() ? 0.0 : sum(v) / static_cast<double>(v.size());
    };
    const double frames = static_cast<double>(frameMicros.size());
    state.counters["frame_us_p50"] = at(0.5);
    state.counters["frame_us_p99"] = at(0.99);
    state.counters["frame_us_max"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["frames"] = frames;
    state.counters["allocs_per_frame"] = frames > 0 ? (sum(tapAllocs) + sum(playAllocs)) / frames : 0.0;
    state.counters["allocs_per_tap_frame"] = perFrame(tapAllocs);
    state.counters["allocs_per_play_frame"] = perFrame(playAllocs);
    state.counters["play_frames_with_alloc"] = static_cast<double>(
        std::count_if(playAllocs.begin(), playAllocs.end(), [](std::uint64_t a) { return a > 0; }));
    state.counters["load_ms_cold"] = coldMs;
    state.counters["load_ms_warm"] = warmMs;
    state.counters["boxes"] = boxes;
    state.counters["boxes_closed"] = boxesClosed;
    state.counters["won"] = wins > 0 ? 1 : 0;
    state.counters["play_s"] = endSeconds;
    state.counters["win_s_lower_bound"] = kSecondsPerBox * boxes / kOpenPositions;
}

void BM_LargestLevelThroughput(benchmark::State& state) {
    PlayLevel(state, {LevelAutoPlayer::Policy::Aggressive, kLargestLevel});
}
void BM_LargestLevelSettled(benchmark::State& state) {
    PlayLevel(state, {LevelAutoPlayer::Policy::Settled, kLargestLevel});
}
void BM_BenchLevelThroughput(benchmark::State& state) { PlayLevel(state, {LevelAutoPlayer::Policy::Aggressive, 0}); }
BENCHMARK(BM_LargestLevelThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestLevelSettled)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BenchLevelThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
