// The start-up from the first scene to the first page, headless, from an empty store (a
// first launch) and from stored records (every later one), with the time to each progress
// value as counters; and the same in a window (under Xvfb when there is no screen) to the
// first drawn frame of the first page. Frames are stepped back to back at 1/60 s, so the
// start-up's own waits cost frames, not sleep.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/startup/startup_registration.h"
#include "engine/assets/assets.h"
#include "engine/core/delegate.h"
#include "engine/core/log.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/render/render.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/testing/worlds/hidden_gl_window.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 100000;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "startup_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    void Empty() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(path_, ec)) fs::remove_all(e.path(), ec);
    }

private:
    fs::path path_;
};

// Milliseconds and frames from the start to the delivery of each progress value: in a
// window every frame the routine waits is a frame drawn.
struct Phases {
    Clock::time_point start;
    std::int64_t startFrame = 0;
    std::map<float, double> at;
    std::map<float, std::int64_t> frameAt;
    void OnProgress(const std::any& v) {
        if (const float* f = std::any_cast<float>(&v)) {
            at.emplace(*f, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            frameAt.emplace(*f, eng::Time::FrameCount() - startFrame);
        }
    }
};

// One launch; answers the milliseconds to the first page (the start-up page gone).
double Launch(const fs::path& data, Phases& phases, const std::function<void()>& afterWorld = {}) {
    eng::testing::FreshWorld();
    eng::log::SetStderr(false);
    eng::assets::SetRoot(STARTUP_BENCH_ASSETS);
    if (afterWorld) afterWorld();
    phases.at.clear();
    phases.frameAt.clear();
    phases.start = Clock::now();
    phases.startFrame = eng::Time::FrameCount();
    if (!Orvane::StartGame(data)) return -1;
    Orvane::PubSubManager::instance().Register(Orvane::GameGlobalEventConfig::EventId_Loading_SetProgress, 424242,
                                               Orvane::PayloadHandler(&phases, &Phases::OnProgress));
    int frames = 0;
    while (!Orvane::FirstPageShown() && frames++ < kFrameLimit) eng::loop::Step(kFrame);
    return std::chrono::duration<double, std::milli>(Clock::now() - phases.start).count();
}

void Report(benchmark::State& state, const std::map<float, double>& sums, const std::map<float, std::int64_t>& frames,
            double total, int runs) {
    static const std::pair<float, const char*> kNames[] = {
        {0.45f, "ms_records_tables"}, {0.5f, "ms_remote_config"}, {0.55f, "ms_server_time"},
        {0.65f, "ms_sdk_predownload"}, {0.7f, "ms_controllers"},   {0.75f, "ms_downloads"},
        {0.9f, "ms_settings_level"},  {1.0f, "ms_page_shown"}};
    for (const auto& [value, name] : kNames)
        if (auto it = sums.find(value); it != sums.end()) state.counters[name] = it->second / runs;
    state.counters["ms_first_page"] = total / runs;
    // frames of the last launch to the tables and to the first page
    if (auto it = frames.find(0.45f); it != frames.end()) state.counters["frames_records_tables"] = static_cast<double>(it->second);
    if (auto it = frames.find(1.0f); it != frames.end()) state.counters["frames_page_shown"] = static_cast<double>(it->second);
}

void Run(benchmark::State& state, bool warm, const std::function<void()>& afterWorld = {},
         const std::function<void()>& firstFrame = {}) {
    ::unsetenv("GAME_BACKEND_URL");
    ScratchDir dir;
    Phases phases;
    if (warm) Launch(dir.Path(), phases, afterWorld);
    std::map<float, double> sums;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        if (!warm) dir.Empty();
        double ms = Launch(dir.Path(), phases, afterWorld);
        if (firstFrame) firstFrame();
        if (ms < 0) {
            state.SkipWithError("the store did not open");
            return;
        }
        total += std::chrono::duration<double, std::milli>(Clock::now() - phases.start).count();
        for (const auto& [v, t] : phases.at) sums[v] += t;
        ++runs;
    }
    const std::map<float, std::int64_t> frames = phases.frameAt;
    eng::testing::FreshWorld();
    Report(state, sums, frames, total, runs);
}

void BM_StartupHeadlessCold(benchmark::State& state) { Run(state, false); }
void BM_StartupHeadlessWarm(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_StartupHeadlessCold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupHeadlessWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartupWindowCold(benchmark::State& state) {
    static eng::testing::HiddenGlWindow w("startup_bench", 540, 960);
    if (w.gl == nullptr) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    Run(
        state, false, [] { eng::render::SetBackend(eng::render::MakeGlBackend()); },
        [] {
            // the first drawn frame of the first page, on the screen
            eng::loop::Step(kFrame);
            SDL_GL_SwapWindow(w.window);
        });
    eng::render::SetBackend(nullptr);
}
BENCHMARK(BM_StartupWindowCold)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
