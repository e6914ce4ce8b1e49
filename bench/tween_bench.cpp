// One frame of tweens: 1,000 transforms each bobbing on an endless yoyo move,
// and 200 endless sequences of three steps. Allocations are counted over
// steady-state frames; the case with 0 tweens shows what the frame loop itself
// allocates with the same hooks.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "engine/loop/loop.h"
#include "engine/scene/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/testing/worlds/worlds.h"

namespace {

constexpr float kFrame = 0.02f;

using eng::testing::FreshWorld;

void Report(benchmark::State& state, std::uint64_t allocsBefore) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
}

template <typename Make>
void Run(benchmark::State& state, Make make) {
    FreshWorld();
    // the scene's and the tweens' hooks in the loop even with no tween running
    eng::GameObject::Create("Idle");
    eng::tween::DelayedCall(0.0f, [] {}).Kill();
    for (int64_t i = 0; i < state.range(0); ++i) make(eng::GameObject::Create("Bob")->GetTransform());
    for (int i = 0; i < 10; ++i) eng::loop::Step(kFrame);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(kFrame);
    Report(state, before);
    FreshWorld();
}

void YoyoMoves(benchmark::State& state) {
    Run(state, [](eng::Transform* t) {
        eng::tween::LocalMoveY(t, 30.0f, 0.5f).SetLoops(-1, eng::tween::LoopType::Yoyo).SetEase(eng::Ease::InOutSine);
    });
}
BENCHMARK(YoyoMoves)->Arg(0)->Arg(1000);

void LoopingSequences(benchmark::State& state) {
    Run(state, [](eng::Transform* t) {
        eng::tween::CreateSequence()
            .Append(eng::tween::Scale(t, 1.2f, 0.3f))
            .Join(eng::tween::LocalRotate(t, {0, 0, 10}, 0.15f))
            .Append(eng::tween::Scale(t, 1.0f, 0.3f))
            .AppendInterval(0.4f)
            .SetLoops(-1);
    });
}
BENCHMARK(LoopingSequences)->Arg(200);

}  // namespace
