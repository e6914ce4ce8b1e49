// The level solver: search speed on one late level, and certifying every shipped level over
// its 64 colour seeds (run from the checkout, which holds tools/levelgen/levels).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/smoke.h"
#include "puzzle/model/settled.h"
#include "tools/levelgen/build.h"
#include "tools/levelgen/generate.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/solve.h"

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

}  // namespace
