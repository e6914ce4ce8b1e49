// The work of turning the 38 shipped table files into indexed readers, without the
// frame-per-file pacing of start-up, against nlohmann-json parsing the same bytes alone.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "alloc_counter.h"
#include "data/config/config_data.h"
#include "engine/assets/assets.h"

namespace {

using namespace GameConfig;

struct Files {
    std::vector<std::string> texts;  // in load order
    std::size_t bytes = 0;
};

const Files& TableFiles() {
    static const Files files = [] {
        Files f;
#define GAME_CONFIG_READ_FILE(Row, field)                                                             \
    {                                                                                                 \
        std::ifstream in(eng::assets::ResolveAddress(TableAddress<Row##Reader>()), std::ios::binary); \
        std::stringstream text;                                                                       \
        text << in.rdbuf();                                                                           \
        f.texts.push_back(text.str());                                                                \
        f.bytes += f.texts.back().size();                                                             \
    }
        GAME_CONFIG_TABLES(GAME_CONFIG_READ_FILE)
#undef GAME_CONFIG_READ_FILE
        return f;
    }();
    return files;
}

void BuildAll(const Files& files) {
    std::size_t i = 0;
#define GAME_CONFIG_BUILD(Row, field)                             \
    {                                                             \
        auto reader = BuildReader<Row##Reader>(files.texts[i++]); \
        benchmark::DoNotOptimize(reader->GetById(1, false));      \
    }
    GAME_CONFIG_TABLES(GAME_CONFIG_BUILD)
#undef GAME_CONFIG_BUILD
}

void ParseAll(const Files& files) {
    for (const auto& text : files.texts) {
        auto parsed = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}

template <typename Fn>
void Run(benchmark::State& state, Fn fn) {
    const Files& files = TableFiles();
    const auto before = bench::AllocationCount();
    for (auto _ : state) fn(files);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes));
    state.counters["tables"] = static_cast<double>(files.texts.size());
    state.counters["allocs_per_load"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BM_ParseAndBuildAllTables(benchmark::State& state) {
    Run(state, BuildAll);
}
void BM_NlohmannParseAllTables(benchmark::State& state) {
    Run(state, ParseAll);
}

// Both in turn in every iteration, so the ratio compares like with like.
void BM_BuildToParseRatio(benchmark::State& state) {
    const Files& files = TableFiles();
    double build = 0, parse = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        BuildAll(files);
        const auto t1 = std::chrono::steady_clock::now();
        ParseAll(files);
        const auto t2 = std::chrono::steady_clock::now();
        build += std::chrono::duration<double>(t1 - t0).count();
        parse += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["build_over_parse"] = parse > 0 ? build / parse : 0;
}

BENCHMARK(BM_ParseAndBuildAllTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannParseAllTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildToParseRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
