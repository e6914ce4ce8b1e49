// Cost of one frame of the scene: an empty world, and 1,000 objects with one
// updating component each. Steady-state frames must not touch the heap.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "engine/loop/loop.h"
#include "engine/scene/world.h"
#include "engine/testing/worlds/worlds.h"

namespace {

// One frame is exactly one fixed step, so every frame runs the same phases.
constexpr float kFrame = 0.02f;

using eng::testing::FreshWorld;

void Report(benchmark::State& state, std::uint64_t allocsBefore) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void StepScene(benchmark::State& state) {
    eng::testing::SpinnerWorld(static_cast<int>(state.range(0)));
    // first frames start the components and grow the world's lists to size
    for (int i = 0; i < 3; ++i) eng::loop::Step(kFrame);

    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(kFrame);
    Report(state, before);
    state.counters["objects"] = static_cast<double>(eng::scene::ObjectCount());
    FreshWorld();
}
BENCHMARK(StepScene)->Arg(0)->Arg(1000);

// The loop alone with no-op hooks in the five phases the scene uses: what the
// loop itself allocates per frame, apart from the scene.
void StepLoopWithSceneShapedHooks(benchmark::State& state) {
    FreshWorld();
    for (eng::Phase p : {eng::Phase::Start, eng::Phase::FixedUpdate, eng::Phase::Update, eng::Phase::Destroy,
                         eng::Phase::SceneLoad}) {
        eng::loop::AddHook(p, [] {});
    }
    for (int i = 0; i < 3; ++i) eng::loop::Step(kFrame);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(kFrame);
    Report(state, before);
    FreshWorld();
}
BENCHMARK(StepLoopWithSceneShapedHooks);

}  // namespace
