// The timers' frame pass with 1,000 live looping timers over 1,000 frames of
// 1/60 s; delays from 0.05 s to 1 s, so some fire in most frames. Allocations
// are counted over the measured frames.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "engine/core/object.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "framework/time/timer_manager.h"

namespace {

using Orvane::TimerManager;

constexpr int kTimers = 1000;
constexpr int kFrames = 1000;

struct Owner {
    int id = eng::NextObjectId();
    int fired = 0;
    void Fire() { ++fired; }
};

void BM_TimerFrames(benchmark::State& state) {
    std::vector<Owner> owners(kTimers);
    auto& timers = TimerManager::instance();
    for (int i = 0; i < kTimers; ++i) {
        float delay = 0.05f + 0.95f * static_cast<float>(i) / kTimers;
        timers.Register(delay, owners[i].id, Orvane::TimerCallback(&owners[i], &Owner::Fire), true);
    }
    // one frame sets the frame time that each pass below counts down by
    eng::loop::Step(1.0f / 60.0f);

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::AllocationCount();
        for (int f = 0; f < kFrames; ++f) timers.Update();
        allocations += bench::AllocationCount() - before;
    }
    long long fired = 0;
    for (auto& o : owners) fired += o.fired;
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(kFrames),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["fired_per_frame"] =
        static_cast<double>(fired) / (static_cast<double>(state.iterations()) * kFrames);
    state.counters["allocs_per_1000_frames"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    eng::teardown::RunAll();
    eng::loop::Reset();
}

}  // namespace

BENCHMARK(BM_TimerFrames)->Unit(benchmark::kMillisecond);
