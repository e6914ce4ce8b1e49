// Cost of building a copy of a generated level-model-like template (nodes with a
// transform, one component of a few fields and a reference each), and of an idle
// frame of the asset system, which must not touch the heap.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "alloc_counter.h"
#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"
#include "engine/template/template.h"
#include "engine/testing/worlds/worlds.h"

namespace {

class Nail : public eng::Component {
public:
    int colour = 0;
    float depth = 0.0f;
    glm::vec3 axis{0, 1, 0};
    eng::Weak<eng::GameObject> plate;
};

void FreshWorld() {
    eng::testing::FreshWorld();
    eng::ComponentRegistry::Register<Nail>("Nail");
    ENG_TEMPLATE_FIELD(Nail, colour);
    ENG_TEMPLATE_FIELD(Nail, depth);
    ENG_TEMPLATE_FIELD(Nail, axis);
    ENG_TEMPLATE_FIELD(Nail, plate);
}

std::string LevelText(int64_t nodes) {
    std::string children;
    for (int64_t i = 0; i < nodes; ++i) {
        if (i > 0) children += ",";
        children += R"({"name": "N)" + std::to_string(i) + R"(", "pos": [1, 2, 3], "rot": [0, 45, 0],
            "components": [{"Nail": {"colour": 3, "depth": 0.5, "axis": [0, 0, 1], "plate": "Plate"}}]})";
    }
    return R"({"name": "Level", "children": [{"name": "Plate"},)" + children + "]}";
}

void InstantiateLevel(benchmark::State& state) {
    FreshWorld();
    std::string error;
    auto t = eng::tmpl::Template::Parse(LevelText(state.range(0)), &error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        eng::GameObject* copy = t->Instantiate(nullptr, &error);
        allocs += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(copy);
        // taking the copy down is the scene's cost, not the template's
        state.PauseTiming();
        eng::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    const auto copies = static_cast<double>(state.iterations());
    state.counters["allocs_per_node"] = static_cast<double>(allocs) / copies / static_cast<double>(state.range(0) + 2);
    state.counters["nodes_per_s"] =
        benchmark::Counter(copies * static_cast<double>(state.range(0) + 2), benchmark::Counter::kIsRate);
    FreshWorld();
}
BENCHMARK(InstantiateLevel)->Arg(10)->Arg(200);

void IdleAssetFrame(benchmark::State& state) {
    FreshWorld();
    eng::assets::Root();  // hooks the asset system into the loop
    for (int i = 0; i < 3; ++i) eng::loop::Step(0.02f);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) eng::loop::Step(0.02f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    FreshWorld();
}
BENCHMARK(IdleAssetFrame);

}  // namespace
