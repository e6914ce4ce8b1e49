#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/startup_registration.h"
#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/ui/font.h"
#include "engine/ui/lists/list_registration.h"
#include "framework/lang/language_components.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/shared_widget_registration.h"
#include "framework/widgets/widget_registration.h"
#include "lobby/home/lobby_registration.h"
#include "lobby/home/open_feature_ports.h"
#include "lobby/home/ui_lobby_page.h"

// The lobby as a level exit opens it: its loading pass with all nineteen feature buttons,
// the opening switch, then a frame of the settled lobby.
namespace {

using namespace Orvane;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLobby = 1;

struct World {
    testing::PageWorld pages;

    World() {
        eng::testing::FreshWorld();
        eng::assets::SetRoot(LOBBY_BENCH_ASSETS);
        eng::ui::fonts::SetDefault(std::make_shared<eng::ui::FixedAdvanceFont>(12.0f, 24.0f));
        pages.Build(true);
        RegisterWidgetComponents();
        RegisterSharedWidgetComponents();
        RegisterLanguageComponents();
        eng::ui::RegisterListComponents();
        RegisterStartupComponents();
        RegisterLobbyComponents();
        testing::InstallOpenFeatures(std::make_shared<testing::OpenFeatures>());
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 20;
    }
    ~World() { eng::testing::FreshWorld(); }

    static UILobbyPage* Lobby() { return dynamic_cast<UILobbyPage*>(UIManager::instance().GetUI(kLobby)); }
    // From the exit's opening to the first frame that takes input; the frames it took.
    static int OpenUntilInteractive() {
        auto vo = std::make_shared<UILobbyPageVo>();
        vo->exitType = LevelExitType::Exit;
        UIManager::instance().PushView(kLobby, vo);
        int frames = 0;
        for (; frames < 600; ++frames) {
            UILobbyPage* lobby = Lobby();
            if (lobby != nullptr && lobby->OpeningDone() && !lobby->IsChangePage()) break;
            eng::loop::Step(kFrame);
        }
        return frames;
    }
    static void Close() {
        UIManager::instance().CloseView(kLobby, false, PopupType::None);
        eng::loop::Step(kFrame);
    }
};

void Report(benchmark::State& state, std::uint64_t before, int frames, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                              static_cast<double>(state.iterations()));
    state.counters["frames"] = frames;
}

// Cold: the first opening of a run: every template read, the page and its buttons made.
void BM_LobbyOpenCold(benchmark::State& state) {
    std::uint64_t allocs = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        const auto before = bench::AllocationCount();
        state.ResumeTiming();
        frames = World::OpenUntilInteractive();
        state.PauseTiming();
        allocs += bench::AllocationCount() - before;
        if (World::Lobby() == nullptr || World::Lobby()->Column(HomeBtnPlaceType::Right).size() != 11) {
            state.SkipWithError("the lobby did not place its buttons");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_open"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LobbyOpenCold)->Iterations(10)->Unit(benchmark::kMillisecond);

// Warm: back from a level: the page and its buttons are there, the pass only refreshes them.
void BM_LobbyOpenWarm(benchmark::State& state) {
    World world;
    World::OpenUntilInteractive();
    for (int i = 0; i < 120; ++i) eng::loop::Step(kFrame);
    World::Close();
    const auto before = bench::AllocationCount();
    int frames = 0;
    for (auto _ : state) {
        frames = World::OpenUntilInteractive();
        state.PauseTiming();
        for (int i = 0; i < 120; ++i) eng::loop::Step(kFrame);  // the chain runs out
        World::Close();
        state.ResumeTiming();
    }
    Report(state, before, frames, "allocs_per_open");
}
BENCHMARK(BM_LobbyOpenWarm)->Iterations(20)->Unit(benchmark::kMillisecond);

// One frame of the lobby shown and settled, nineteen buttons and their countdowns included.
void BM_LobbySettledFrame(benchmark::State& state) {
    World world;
    World::OpenUntilInteractive();
    for (int i = 0; i < 180; ++i) eng::loop::Step(kFrame);
    const auto before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(kFrame);
    Report(state, before, 1, "allocs_per_frame");
}
BENCHMARK(BM_LobbySettledFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
