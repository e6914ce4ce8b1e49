// Texts the UI rebuilds every frame: a countdown through the composite format,
// a number-roll label with one fixed place, and the UTF-16 measure and cut of a
// player name; and the local midnight that day counters ask for.

#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "engine/core/cs_format.h"
#include "engine/core/number.h"
#include "engine/core/utf.h"
#include "engine/system/calendar.h"

namespace {

template <class Fn>
void Run(benchmark::State& state, Fn fn) {
    const auto allocsBefore = bench::AllocationCount();
    for (auto _ : state) fn();
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocsBefore), benchmark::Counter::kAvgIterations);
}

void BM_CountdownFormat(benchmark::State& state) {
    int seconds = 0;
    Run(state, [&seconds] {
        ++seconds;
        std::string text = eng::CsFormat("{0:d2}:{1:d2}:{2:d2}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(BM_CountdownFormat);

void BM_FixedOnePlace(benchmark::State& state) {
    float value = 0;
    Run(state, [&value] {
        value += 0.37f;
        std::string text = eng::CsFormat("{0:F1}%", value);
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(BM_FixedOnePlace);

void BM_ShortestFloat(benchmark::State& state) {
    float value = 0;
    Run(state, [&value] {
        value += 0.1f;
        std::string text = eng::number::FormatShortest(eng::number::RoundHalfToEven(static_cast<double>(value), 1));
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(BM_ShortestFloat);

void BM_NameMeasureAndCut(benchmark::State& state) {
    // eight CJK characters, two emoji and Latin letters: 20 UTF-16 units
    const std::string name = "\xE7\x8E\xA9\xE5\xAE\xB6\xE5\x90\x8D\xE5\xAD\x97\xE5\xBE\x88\xE9\x95\xBF\xE5\x95\x8A"
                             "\xE5\x91\x80\xF0\x9F\x98\x80\xF0\x9F\x8E\x89" "abcdef";
    Run(state, [&name] {
        const std::size_t units = eng::utf::Utf16Length(name);
        std::string cut = eng::utf::CutUtf16(name, 10);
        benchmark::DoNotOptimize(units);
        benchmark::DoNotOptimize(cut);
    });
}
BENCHMARK(BM_NameMeasureAndCut);

void BM_LocalMidnight(benchmark::State& state) {
    std::int64_t stamp = 1735689600;
    Run(state, [&stamp] {
        stamp += 997;
        benchmark::DoNotOptimize(eng::calendar::LocalMidnight(stamp));
    });
}
BENCHMARK(BM_LocalMidnight);

}  // namespace

BENCHMARK_MAIN();
