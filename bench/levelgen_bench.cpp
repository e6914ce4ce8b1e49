// The level solver: search speed on one late level, and certifying every shipped level over
// its 64 colour seeds; the casual player's win rates of one level; a certified seed played
// through the whole driver, for one level and for every level, from which the driver's share of
// a full certification is reckoned (run from the checkout, which holds tools/levelgen/levels).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/smoke.h"
#include "engine/core/log.h"
#include "puzzle/model/settled.h"
#include <algorithm>
#include <chrono>
#include <thread>

#include "tools/levelgen/build.h"
#include "tools/levelgen/casual.h"
#include "tools/levelgen/generate.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"
#include "tools/levelplay/driver_play.h"

namespace {

using namespace levelgen;

void BM_SolverNodesPerSecond(benchmark::State& state) {
    Source source;
    Generate(RecipeFor("normal", 540), source, nullptr);
    Built built;
    Build(source, built, nullptr);
    long nodes = 0;
    int k = 0;
    for (auto _ : state) {
        const auto deal = Orvane::model::DealColours(built.level, ColourSeed(540, k++ % 64));
        const auto r = Solve(built.level, deal);
        nodes += r.nodes;
        benchmark::DoNotOptimize(r.won);
    }
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["nodes/solve"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SolverNodesPerSecond)->Unit(benchmark::kMillisecond);

void BM_CertifyAllLevels(benchmark::State& state) {
    std::vector<Source> levels;
    if (!LoadAll(".", levels, nullptr)) {
        state.SkipWithError("run from the checkout: no level sources here");
        return;
    }
    if (bench::SmokeRun()) levels.resize(std::min<std::size_t>(levels.size(), 10));
    long nodes = 0;
    for (auto _ : state) {
        for (const auto& s : levels) {
            Built built;
            Build(s, built, nullptr);
            nodes += Certify(built.level).nodes;
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CertifyAllLevels)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CasualWinRatesOfOneLevel(benchmark::State& state) {
    Source s;
    if (!LoadSource(SourcePath(".", {"normal", static_cast<int>(state.range(0))}), s, nullptr)) {
        state.SkipWithError("run from the checkout: no level sources here");
        return;
    }
    Built built;
    Build(s, built, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(CasualWinRates(built.level, kCertifySeeds));
    state.counters["nails"] = s.NailCount();
    state.counters["plays"] = kCertifySeeds * kCasualRuns * 3;
}
BENCHMARK(BM_CasualWinRatesOfOneLevel)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_DriverPlaysACertifiedSeed(benchmark::State& state) {
    Source s;
    if (!LoadSource(SourcePath(".", {"normal", static_cast<int>(state.range(0))}), s, nullptr)) {
        state.SkipWithError("run from the checkout: no level sources here");
        return;
    }
    int frames = 0;
    eng::log::SetEnabled(false);  // quiet, as levelgen plays: the driver logs to where the caller's log goes
    for (auto _ : state) frames = PlayInDriver(".", s, 0, DecodeTaps(s.certificate.taps[0], s.NailCount())).frames;
    state.counters["nails"] = s.NailCount();
    state.counters["frames"] = frames;
}
BENCHMARK(BM_DriverPlaysACertifiedSeed)->Arg(100)->Arg(300)->Arg(600)->Iterations(3)->Unit(benchmark::kMillisecond);

// One certified seed of every level, on one core: the mean cost of a seed, and from it a full
// certification's driver replay (every won seed of every level) spread over the machine's cores.
void BM_DriverPlaysOneSeedOfEveryLevel(benchmark::State& state) {
    std::vector<Source> levels;
    if (!LoadAll(".", levels, nullptr)) {
        state.SkipWithError("run from the checkout: no level sources here");
        return;
    }
    double seconds = 0;
    int played = 0, lost = 0;
    eng::log::SetEnabled(false);
    long wonSeeds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& s : levels) {
            wonSeeds += s.certificate.wins;
            if (s.certificate.wins == 0) continue;
            ++played;
            lost += !SeedsTheDriverLoses(".", s, 1).empty();
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perSeed = played ? seconds / played : 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    state.counters["levels"] = played;
    state.counters["not_won"] = lost;
    state.counters["s_per_seed"] = perSeed;
    state.counters["cores"] = cores;
    state.counters["full_replay_min_all_cores"] = perSeed * static_cast<double>(wonSeeds) / cores / 60.0;
}
BENCHMARK(BM_DriverPlaysOneSeedOfEveryLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
