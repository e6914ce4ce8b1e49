#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "alloc_counter.h"
#include "data/config/config_data.h"
#include "data/config/table_reader.h"
#include "data/homebuild/home_build_save_link.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/startup_registration.h"
#include "engine/assets/assets.h"
#include "engine/camera/camera.h"
#include "engine/loop/loop.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/template/template.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/ui/font.h"
#include "framework/assets/res_loader.h"
#include "framework/ui/page_test_world.h"
#include "framework/widgets/widget_registration.h"
#include "lobby/build/build_home_controller.h"
#include "lobby/build/build_home_registration.h"
#include "lobby/build/home_scene_loader.h"
#include "lobby/build/tab_page_home.h"

// The home tab in build mode over the 3D scene with the shipped homes: a frame while the
// build button is held (a tap every 0.05 s: the fill, the bounce, the coins), and the
// scene's first load.
namespace {

using namespace Orvane;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStar = 1;

std::string ReadAsset(const char* path) {
    std::ifstream in(std::string(HOME_BENCH_ASSETS) + "/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct World {
    testing::PageWorld pages;
    TabPageHome* tab = nullptr;

    World() {
        eng::testing::FreshWorld();
        eng::assets::SetRoot(HOME_BENCH_ASSETS);
        eng::ui::fonts::SetDefault(std::make_shared<eng::ui::FixedAdvanceFont>(12.0f, 24.0f));
        pages.Build(true);
        RegisterWidgetComponents();
        RegisterStartupComponents();
        RegisterHomeBuildComponents();
        eng::render::RegisterRenderComponents();
        eng::camera::RegisterComponents();
        GameConfig::ConfigData::game_itemprop = GameConfig::BuildReader<GameConfig::Game_ItemPropCfgReader>(
            R"({"game_itemprop":[{"id":1,"type":1},{"id":3,"type":1}]})");
        GameConfig::ConfigData::game_build =
            GameConfig::BuildReader<GameConfig::Game_BuildCfgReader>(ReadAsset("Adr/Config/Game_BuildCfg.json"));
        GameConfig::InstallHomeBuildSaveLink();
        ItemController::instance().Init();
        DataSaveManager::instance().GetData<PlayerSaveData>()->level = 50;
        BuildHomeController::instance().Init();
    }
    ~World() {
        GameConfig::ConfigData::game_build.reset();
        GameConfig::ConfigData::game_itemprop.reset();
        eng::testing::FreshWorld();
    }
    // Loads the scene as the lobby's first showing of the tab does; the frames it took.
    static int LoadScene() {
        ShowHomeScene();
        int frames = 0;
        for (; frames < 600 && (HomeScene() == nullptr || IsHomeSceneLoading()); ++frames) eng::loop::Step(kFrame);
        return frames;
    }
    bool OpenTab() {
        std::shared_ptr<eng::tmpl::Template> tmpl;
        ResLoader::LoadTabPage(1, [&tmpl](std::shared_ptr<eng::tmpl::Template> t) { tmpl = std::move(t); });
        for (int i = 0; i < 60 && tmpl == nullptr; ++i) eng::loop::Step(kFrame);
        eng::GameObject* go = tmpl ? tmpl->Instantiate(nullptr) : nullptr;
        tab = go ? go->GetComponent<TabPageHome>() : nullptr;
        if (tab == nullptr) return false;
        tab->InitEvent();
        ItemController::instance().AddItem(kStar, 1000000, "bench");
        for (int i = 0; i < 30; ++i) eng::loop::Step(kFrame);
        tab->InCleanMode();
        for (int i = 0; i < 30; ++i) eng::loop::Step(kFrame);
        return tab->IsOnCleanMode();
    }
};

// Cold: the first showing of a run, every home template read and made.
void BM_HomeSceneFirstLoadCold(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        frames = World::LoadScene();
        state.PauseTiming();
        if (HomeScene() == nullptr) {
            state.SkipWithError("the home scene did not load");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_HomeSceneFirstLoadCold)->Iterations(5)->Unit(benchmark::kMillisecond);

// One frame of build mode while the button is held: a tap every third frame.
void BM_HomeTabHoldFrame(benchmark::State& state) {
    World world;
    World::LoadScene();
    if (!world.OpenTab()) {
        state.SkipWithError("build mode did not open");
        return;
    }
    const auto before = bench::AllocationCount();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 3 == 0) world.tab->OnclickBuildBtn();
        eng::loop::Step(kFrame);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HomeTabHoldFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
