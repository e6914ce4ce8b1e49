// Resuming routines and tasks: 1,000 routines waiting a frame, 1,000 sharing one
// static 0.1 s wait, and 1,000 tasks each awaiting a nested task. Allocations
// are counted over steady-state frames; the case with 0 routines shows what the
// frame loop itself allocates with the same hooks and nothing waiting.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "engine/async/routine.h"
#include "engine/async/task.h"
#include "engine/async/waits.h"
#include "engine/loop/loop.h"
#include "engine/testing/worlds/worlds.h"

namespace {

constexpr float kFrame = 0.02f;

class Host : public eng::Object {};

using eng::testing::FreshWorld;

void Report(benchmark::State& state, std::uint64_t allocsBefore, long long resumes) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
    state.counters["resumes_per_frame"] = static_cast<double>(resumes) / frames;
}

eng::Routine EveryFrame(long long* resumes) {
    for (;;) {
        co_await eng::WaitForNextFrame{};
        ++*resumes;
    }
}

const eng::WaitForSeconds kTenthOfASecond(0.1f);

eng::Routine SharedWait(long long* resumes) {
    for (;;) {
        co_await kTenthOfASecond;
        ++*resumes;
    }
}

eng::Task<int> Inner(long long* resumes) {
    co_await eng::WaitForNextFrame{};
    ++*resumes;
    co_return 1;
}

eng::Task<> Outer(long long* resumes) {
    for (;;) *resumes += co_await Inner(resumes);
}

eng::Routine EndsAtOnce() { co_return; }

template <typename Start>
void Run(benchmark::State& state, Start start) {
    FreshWorld();
    Host host;
    eng::StartRoutine(host, EndsAtOnce());  // puts the hooks in the loop even with nothing waiting
    long long resumes = 0;
    for (int64_t i = 0; i < state.range(0); ++i) start(host, &resumes);
    for (int i = 0; i < 10; ++i) eng::loop::Step(kFrame);
    resumes = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(kFrame);
    Report(state, before, resumes);
    FreshWorld();
}

void RoutinesEveryFrame(benchmark::State& state) {
    Run(state, [](Host& h, long long* r) { eng::StartRoutine(h, EveryFrame(r)); });
}
BENCHMARK(RoutinesEveryFrame)->Arg(0)->Arg(1000);

void RoutinesOnOneSharedWait(benchmark::State& state) {
    Run(state, [](Host& h, long long* r) { eng::StartRoutine(h, SharedWait(r)); });
}
BENCHMARK(RoutinesOnOneSharedWait)->Arg(1000);

// Each frame a task ends, hands its value to its awaiter and a new one starts:
// a coroutine frame is made per resume here, so this one allocates by design.
void TasksAwaitingTasks(benchmark::State& state) {
    Run(state, [](Host&, long long* r) { Outer(r); });
}
BENCHMARK(TasksAwaitingTasks)->Arg(1000);

}  // namespace
