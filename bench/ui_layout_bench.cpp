#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace eng;
using namespace eng::ui;

RectTransform* Rect(GameObject* parent, const std::string& name, glm::vec2 size) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = AsRect(go->GetTransform());
    rt->SetSizeDelta(size);
    return rt;
}

// A page of 500 widgets: ten columns of fifty rows, each row an image with a button
// and every other row a label, laid out by vertical groups in a horizontal group.
struct Page {
    EventSystem* events = nullptr;
    std::vector<VerticalLayoutGroup*> columns;

    Page() {
        teardown::RunAll();
        loop::Reset();
        SetScreenSize({1080, 1920});
        fonts::SetDefault(std::make_shared<FixedAdvanceFont>(12.0f, 24.0f));
        auto* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        canvasObject->AddComponent<GraphicRaycaster>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* row = Rect(canvasObject, "Columns", {1080, 1920});
        auto* h = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetChildControlSize(true, true);
        int widgets = 0;
        for (int c = 0; c < 10; ++c) {
            auto* col = Rect(row->GetGameObject(), "Column", {100, 1920});
            auto* v = col->GetGameObject()->AddComponent<VerticalLayoutGroup>();
            v->SetSpacing(2);
            v->SetChildForceExpand(true, false);
            v->SetChildControlSize(true, false);
            columns.push_back(v);
            for (int r = 0; r < 50; ++r, ++widgets) {
                auto* cell = Rect(col->GetGameObject(), "Cell", {100, 36});
                cell->GetGameObject()->AddComponent<Image>();
                cell->GetGameObject()->AddComponent<Button>();
                if (r % 2 == 0) {
                    auto* label = Rect(cell->GetGameObject(), "Label", {90, 30});
                    label->GetGameObject()->AddComponent<Text>()->SetText("Row " + std::to_string(r));
                }
            }
        }
        UpdateCanvases();
    }
    ~Page() {
        teardown::RunAll();
        loop::Reset();
    }
};

void Report(benchmark::State& state, std::uint64_t allocsBefore) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations()));
    state.counters["widgets"] = 500;
}

// One settled frame: fit canvases, lay out, hit-test one pointer, build the draw list.
void BM_UiFrameSettled(benchmark::State& state) {
    Page page;
    std::vector<RaycastResult> hits;
    std::vector<DrawItem> items;
    std::vector<UiElement> scratch;
    for (int i = 0; i < 3; ++i) {  // warm the reused buffers
        UpdateCanvases();
        page.events->RaycastAll({500, 900}, hits);
        BuildDrawList(items, scratch);
    }
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        UpdateCanvases();
        page.events->RaycastAll({500, 900}, hits);
        BuildDrawList(items, scratch);
        benchmark::DoNotOptimize(hits.data());
        benchmark::DoNotOptimize(items.data());
    }
    Report(state, before);
    state.counters["draw_items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_UiFrameSettled)->Unit(benchmark::kMicrosecond);

// A frame in which every column's spacing changed, so every widget moves.
void BM_UiFrameRelayout(benchmark::State& state) {
    Page page;
    std::vector<RaycastResult> hits;
    UpdateCanvases();
    page.events->RaycastAll({500, 900}, hits);
    auto before = bench::AllocationCount();
    float spacing = 2.0f;
    for (auto _ : state) {
        spacing = spacing == 2.0f ? 3.0f : 2.0f;
        for (auto* v : page.columns) v->SetSpacing(spacing);
        UpdateCanvases();
        page.events->RaycastAll({500, 900}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    Report(state, before);
}
BENCHMARK(BM_UiFrameRelayout)->Unit(benchmark::kMicrosecond);

// Hit tests alone: ten pointers over the page.
void BM_UiHitTest(benchmark::State& state) {
    Page page;
    std::vector<RaycastResult> hits;
    page.events->RaycastAll({500, 900}, hits);
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            page.events->RaycastAll({54.0f + 108.0f * i, 100.0f + 170.0f * i}, hits);
            benchmark::DoNotOptimize(hits.data());
        }
    }
    Report(state, before);
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
