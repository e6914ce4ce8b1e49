#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/testing/worlds/worlds.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_base.h"
#include "framework/ui/ui_manager.h"

namespace {

using namespace Orvane;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBigPage = 9500;

// 100 rows under the page's "Panel", each an image with a button and a label: 200 widgets,
// laid out by a vertical group.
std::string Rows() {
    std::string rows;
    for (int i = 0; i < 100; ++i) {
        if (i > 0) rows += ",";
        rows +=
            R"({"name": "Row", "rect": {"size": [800, 20]}, "components": ["Image", "Button"], "children": [
            {"name": "Label", "rect": {"size": [700, 18]}, "components": [{"Text": {"text": "Row )" +
            std::to_string(i) + R"("}}]}]})";
    }
    return rows;
}

struct World {
    testing::PageWorld pages;

    World() {
        eng::testing::FreshWorld();
        eng::assets::SetRoot(PAGES_BENCH_ASSETS);
        eng::ui::fonts::SetDefault(std::make_shared<eng::ui::FixedAdvanceFont>(12.0f, 24.0f));
        pages.Build();
    }
    ~World() { eng::testing::FreshWorld(); }

    // A panel page of 200 widgets without animation; destroyed at closing when asked,
    // so every opening builds it again from the cached template.
    int BigPage(int id, bool destroyOnClose) {
        auto data = std::make_shared<UIData>();
        data->ID = id;
        data->ClassName = "UIShopPage";
        data->TemplatePath = "Assets/Adr/Template/UI/Bench/Page" + std::to_string(id) + ".template";
        data->LayerType = LayerType::Panel;
        data->IsDestroy = destroyOnClose;
        UIManager::instance().Controller()->Register(data);
        pages.WriteFile(
            data->TemplatePath,
            R"({"name": "Big", "layer": "UI", "rect": {"anchorMin": 0, "anchorMax": 1, "size": [0, 0]},
 "children": [{"name": "Panel", "rect": {"size": [900, 1800]}, "components": ["Image",
   {"VerticalLayoutGroup": {"spacing": 2, "childForceExpandHeight": false}}], "children": [)" +
                Rows() + "]}]}");
        return id;
    }
    void Open(int id) {
        UIManager::instance().PushView(id);
        for (int i = 0; i < 10 && !UIManager::instance().IsShowView(id); ++i) eng::loop::Step(kFrame);
    }
};

void Report(benchmark::State& state, std::uint64_t before, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                              static_cast<double>(state.iterations()));
}

// Opening a page that must be built: the template instantiated, the class attached,
// placed, sorted and laid out; then closed and destroyed, freed in the next frame.
void BM_PageOpenBuilt(benchmark::State& state) {
    World world;
    int id = world.BigPage(kBigPage, true);
    world.Open(id);  // the template arrives and stays cached
    UIManager::instance().CloseView(id, false, PopupType::None);
    eng::loop::Step(kFrame);
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        UIManager::instance().PushView(id);
        eng::ui::UpdateCanvases();
        state.PauseTiming();
        if (!UIManager::instance().IsShowView(id)) {
            state.SkipWithError("the cached template did not open at once");
            break;
        }
        UIManager::instance().CloseView(id, false, PopupType::None);
        eng::loop::Step(kFrame);
        state.ResumeTiming();
    }
    Report(state, before, "allocs_per_open_and_frame");
}
BENCHMARK(BM_PageOpenBuilt)->Iterations(100)->Unit(benchmark::kMicrosecond);

// Reopening the hidden page object and closing it again.
void BM_PageReopenHidden(benchmark::State& state) {
    World world;
    int id = world.BigPage(kBigPage, false);
    world.Open(id);
    UIManager::instance().CloseView(id, false, PopupType::None);
    eng::loop::Step(kFrame);
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        UIManager::instance().PushView(id);
        eng::ui::UpdateCanvases();
        UIManager::instance().CloseView(id, false, PopupType::None);
    }
    Report(state, before, "allocs_per_open");
}
BENCHMARK(BM_PageReopenHidden)->Iterations(100)->Unit(benchmark::kMicrosecond);

// One frame with three stacked pages shown and settled: bus, timers, UI root, layout.
void BM_ThreePagesSettledFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < 3; ++i) world.Open(world.BigPage(kBigPage + i, false));
    for (int i = 0; i < 120; ++i) eng::loop::Step(kFrame);  // animations and blocks done, buffers warm
    auto before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(kFrame);
    Report(state, before, "allocs_per_frame");
    state.counters["panel_pages"] = UIManager::instance().GetUILayerNum(LayerType::Panel);
}
BENCHMARK(BM_ThreePagesSettledFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
