/*
 * Measures what a frame costs in two ways: building its data on the CPU alone, and drawing it
 * through the GL backend. Every measured run first rebuilds the engine world with a level, a page
 * or both, then runs one frame untimed so that first-time work stays out of the figures. The drawn
 * runs share one hidden window and hold a backend only while they measure. Both kinds end in the
 * same report of batches, triangles and heap allocations.
 */
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "alloc_counter.h"
#include "engine/testing/worlds/hidden_gl_window.h"
#include "app/showcase/showcase.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/render/frame.h"
#include "engine/render/render.h"
#include "engine/system/screen.h"
#include "engine/ui/ui_system.h"

// A level-sized scene (40 plates, 150 nails) and a full page, built into a frame on
// the CPU and, when a display is present, drawn by the GLES 3 backend into a hidden
// window. Time is CPU time per frame; draw calls are the frame's batches.
namespace {

enum class What { Level, Page, Both };

// Engine state is global, so what an earlier run left must go before a new scene is registered and
// built. The canvases are updated once here, since the timed loops never do it.
void Build(What what) {
    eng::teardown::RunAll();
    eng::loop::Reset();
    eng::screen::SetSize(720, 1280);
    showcase::RegisterAll();
    if (what != What::Page) showcase::BuildLevelScene({40, 150, 7});
    if (what != What::Level) showcase::BuildPage(showcase::kShowcasePage);
    eng::ui::UpdateCanvases();
}

// Draw calls and triangles describe the one frame passed in, at three indices a triangle (600
// scene and 300 UI indices make 300); allocations are averaged over the iterations.
void Report(benchmark::State& state, const eng::render::Frame& f, std::uint64_t allocsBefore) {
    state.counters["draw_calls"] = f.DrawCalls();
    state.counters["triangles"] = static_cast<double>(f.sceneIndices.size() + f.uiIndices.size()) / 3.0;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations()));
}

void BuildOnly(benchmark::State& state, What what) {
    Build(what);
    eng::render::Frame f;
    eng::render::BuildFrame(f);  // glyphs and sprites found once, as after the first frame
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        eng::render::BuildFrame(f);
        benchmark::DoNotOptimize(f.sceneVertices.data());
    }
    Report(state, f, before);
}

void Drawn(benchmark::State& state, What what) {
    // Static because the library may call this function several times per benchmark; the window is
    // made once and kept.
    static eng::testing::HiddenGlWindow w("bench", 720, 1280);
    if (w.gl == nullptr) {
        state.SkipWithError("no display: run under Xvfb for the drawn figures");
        return;
    }
    Build(what);
    eng::render::SetBackend(eng::render::MakeGlBackend());
    eng::render::RenderFrame();  // uploads happen once
    glFinish();
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        eng::render::RenderFrame();
        // GL may queue commands, so each iteration waits for its own frame to finish and leaves no
        // work to the next.
        glFinish();
    }
    Report(state, eng::render::LastFrame(), before);
    eng::render::SetBackend(nullptr);
}

void BM_LevelFrameBuild(benchmark::State& s) { BuildOnly(s, What::Level); }
void BM_PageFrameBuild(benchmark::State& s) { BuildOnly(s, What::Page); }
void BM_LevelAndPageFrameBuild(benchmark::State& s) { BuildOnly(s, What::Both); }
void BM_LevelFrameDrawn(benchmark::State& s) { Drawn(s, What::Level); }
void BM_PageFrameDrawn(benchmark::State& s) { Drawn(s, What::Page); }
void BM_LevelAndPageFrameDrawn(benchmark::State& s) { Drawn(s, What::Both); }

BENCHMARK(BM_LevelFrameBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFrameBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelAndPageFrameBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelAndPageFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
