// The autoplayer plays the largest bench level in throughput mode (a tap every 12
// frames): the logic and physics cost of a frame, its allocations, the level's
// load time cold and warm, and the simulated time to the win beside the lower
// bound the animations set (a box every 0.95 s per open position).

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/testing/worlds/worlds.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_auto_player.h"
#include "puzzle/level/level_driver_builder.h"
#include "puzzle/level/level_manager.h"

namespace {

using Orvane::FixtureItem;
using Orvane::FixtureLevel;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kColours = 10;
constexpr int kOpenPositions = 2;
constexpr double kSecondsPerBox = 0.95;

// Ten plates of three nails, one colour each, side by side on one layer.
FixtureLevel BenchLevel() {
    FixtureLevel level;
    level.id = 1;
    for (int c = 1; c <= kColours; ++c) {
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

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_LevelPlayThroughput(benchmark::State& state) {
    std::vector<double> frameMicros;
    frameMicros.reserve(20000);
    std::vector<std::uint64_t> frameAllocs;
    frameAllocs.reserve(20000);
    double coldMs = 0, warmMs = 0, winSeconds = 0;
    for (auto _ : state) {
        eng::testing::FreshWorld();
        auto installed = Orvane::InstallFixtureLevels({BenchLevel()});
        Orvane::LevelManager* mgr = Orvane::BuildLevelDriver();
        auto* player = eng::GameObject::Create("AutoPlayer")->AddComponent<Orvane::LevelAutoPlayer>();
        player->driver = mgr;
        player->policy = Orvane::LevelAutoPlayer::Policy::Aggressive;
        int wins = 0;
        Orvane::PubSubManager::instance().Register(Orvane::GameGlobalEventConfig::EventId_Game_LevelWin, 77,
                                                   Orvane::PlainHandler([&wins] { ++wins; }, &wins, 1));
        Orvane::LevelManager::SetLevelToPlay(1, LevelType::Normal);
        auto load = [&] {
            auto t0 = Clock::now();
            mgr->LoadLevel(0);
            while (!mgr->LevelObj() || mgr->IsPause()) eng::loop::Step(kFrame);
            return Millis(Clock::now() - t0);
        };
        coldMs = load();
        warmMs = load();
        Orvane::PubSubManager::instance().Publish(Orvane::GameGlobalEventConfig::EventId_Game_UIStageComplete);
        eng::loop::Step(kFrame);
        std::vector<int> taps;
        for (int i = 0; i < 3 * kColours; ++i) taps.push_back(i);
        player->Play(taps);
        const double start = eng::Time::TimeSinceStart();
        frameMicros.clear();
        frameAllocs.clear();
        for (int frame = 0; frame < 60 * 120 && wins == 0; ++frame) {
            const std::uint64_t a0 = bench::AllocationCount();
            auto t0 = Clock::now();
            eng::loop::Step(kFrame);
            frameMicros.push_back(Millis(Clock::now() - t0) * 1000.0);
            frameAllocs.push_back(bench::AllocationCount() - a0);
        }
        winSeconds = wins > 0 ? eng::Time::TimeSinceStart() - start : -1.0;
        eng::testing::FreshWorld();
    }
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&sorted](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    std::uint64_t allocs = 0, quietFrames = 0;
    for (std::uint64_t a : frameAllocs) {
        allocs += a;
        quietFrames += a == 0 ? 1 : 0;
    }
    state.counters["frame_us_p50"] = at(0.5);
    state.counters["frame_us_p99"] = at(0.99);
    state.counters["frame_us_max"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["allocs_per_frame"] = frameAllocs.empty() ? 0.0 : static_cast<double>(allocs) / static_cast<double>(frameAllocs.size());
    state.counters["frames_without_alloc"] = static_cast<double>(quietFrames);
    state.counters["frames"] = static_cast<double>(frameAllocs.size());
    state.counters["load_ms_cold"] = coldMs;
    state.counters["load_ms_warm"] = warmMs;
    state.counters["win_s"] = winSeconds;
    state.counters["win_s_lower_bound"] = kSecondsPerBox * kColours / kOpenPositions;
}
BENCHMARK(BM_LevelPlayThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
