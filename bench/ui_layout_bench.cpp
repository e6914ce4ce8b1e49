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

// What the loop does for the UI each frame, after the frame's own changes.
struct FrameWork {
    std::vector<RaycastResult> hits;
    std::vector<DrawItem> items;
    std::vector<UiElement> scratch;

    void Run(Page& page) {
        UpdateCanvases();
        page.events->RaycastAll({500, 900}, hits);
        BuildDrawList(items, scratch);
        benchmark::DoNotOptimize(hits.data());
        benchmark::DoNotOptimize(items.data());
    }
};

// Runs one frame per iteration after a few to warm the reused buffers; change makes
// the frame's own change first.
template <typename Change>
void RunFrames(benchmark::State& state, Page& page, Change change) {
    FrameWork work;
    for (int i = 0; i < 3; ++i) work.Run(page);
    auto before = bench::AllocationCount();
    for (auto _ : state) {
        change();
        work.Run(page);
    }
    Report(state, before);
    state.counters["draw_items"] = static_cast<double>(work.items.size());
}

// One settled frame: fit canvases, lay out, hit-test one pointer, build the draw list.
void BM_UiFrameSettled(benchmark::State& state) {
    Page page;
    RunFrames(state, page, [] {});
    state.counters["goal_us"] = 100;
}
BENCHMARK(BM_UiFrameSettled)->Unit(benchmark::kMicrosecond);

// A frame in which one widget slides (a tween): the walk is made afresh, and the
// layout pass runs since a rect moved.
void BM_UiFrameOneWidgetMoving(benchmark::State& state) {
    Page page;
    auto* moving = AsRect(page.columns[3]->GetGameObject()->GetTransform()->GetChild(10));
    glm::vec2 home = moving->AnchoredPosition();
    float x = 0.0f;
    RunFrames(state, page, [&] {
        x = x == 0.0f ? 1.0f : 0.0f;
        moving->SetAnchoredPosition(home + glm::vec2(x, 0.0f));
    });
}
BENCHMARK(BM_UiFrameOneWidgetMoving)->Unit(benchmark::kMicrosecond);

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
    // seconds per single hit test, beside the goal for one
    state.counters["per_hit_test"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["goal_per_hit_us"] = 10;
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
