// Reading and writing the game's own player record (PlayerSaveData, filled as the save
// benchmark and the crash drill fill it) through its declared field tables, against the
// same record mapped by nlohmann-json's own macros (which write sorted members); and the
// level table's real rows read in config-row mode.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "data/config/level_rows.h"
#include "data/save/data_save_manager.h"
#include "data/save/sample_records.h"
#include "data/save/save_records.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/json/json.h"
#include "engine/storage/store.h"

// nlohmann's macros need the type's own namespace
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DailyRankingData, baseChallengeNum, totalRankingPassNum)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(
    PlayerSaveData, noAd, openMusic, openSound, openVibrate, openAutoRotate, itemDic, itemEndlessDic, itemUseDic,
    itemPropUseCount, collectUnlockList, level, buildlevelData, areaId, dailyPassDic, dailyZeroTimeStamp,
    dailyRankingData, skinUnlockList, cacheSkinId, currentSkinId, guideDic, isByteLeftBarCollected, autoReview,
    isFirstPlay, interList, systemUnlockDic, itemUnlockRewardList, first_login_time, last_login_time,
    total_ad_num, continuous_login_day, total_login_day, today_login_time, uid, uname, cur_round, EngineVersion,
    max_win_streak, temp_max_win_streak, level_win_cnt, level_play_cnt, win_streak_for_act)

namespace {

namespace fs = std::filesystem;

// The sample player, filled by the shared builder in a store of its own that is gone again.
PlayerSaveData MakeRecord() {
    eng::teardown::RunAll();
    eng::log::SetStderr(false);
    std::string pattern = (fs::temp_directory_path() / "json_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    if (!eng::storage::OpenDefault((fs::path(pattern) / "game.db").string())) std::abort();
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    FillSampleRecords(manager);
    PlayerSaveData record = *manager.GetData<PlayerSaveData>();
    eng::teardown::RunAll();
    std::error_code ec;
    fs::remove_all(pattern, ec);
    return record;
}

const PlayerSaveData& Record() {
    static const PlayerSaveData record = MakeRecord();
    return record;
}

const std::string& RecordText() {
    static const std::string text = eng::json::ToText(Record());
    return text;
}

void FieldTables(const std::string& text) {
    PlayerSaveData r;
    if (!eng::json::FromText(text, r)) std::abort();
    std::string out = eng::json::ToText(r);
    benchmark::DoNotOptimize(out);
}

void PlainNlohmann(const std::string& text) {
    PlayerSaveData r = nlohmann::json::parse(text).get<PlayerSaveData>();
    std::string out = nlohmann::json(r).dump(4);
    benchmark::DoNotOptimize(out);
}

template <void (*Work)(const std::string&)>
void BM_ReadWriteRecord(benchmark::State& state) {
    const std::string& text = RecordText();
    const auto allocsBefore = bench::AllocationCount();
    for (auto _ : state) Work(text);
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocsBefore), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadWriteRecord<FieldTables>)->Name("ReadWriteRecord/field_tables");
BENCHMARK(BM_ReadWriteRecord<PlainNlohmann>)->Name("ReadWriteRecord/plain_nlohmann");

// Writing alone, as every save of a record does (with the record's write hook, which adds
// its key and dirty flag); the tree form is what analytics payloads and write hooks build,
// and the tree dumped is the way records were written before ToText.
void WriteText(const PlayerSaveData& r) {
    std::string out = eng::json::ToText(r);
    benchmark::DoNotOptimize(out);
}
void WriteTree(const PlayerSaveData& r) {
    eng::json::OrderedJson tree = eng::json::ToJson(r);
    benchmark::DoNotOptimize(tree);
}
void WriteTreeDumped(const PlayerSaveData& r) {
    std::string out = eng::json::Dump(eng::json::ToJson(r));
    benchmark::DoNotOptimize(out);
}
void WritePlainNlohmann(const PlayerSaveData& r) {
    std::string out = nlohmann::json(r).dump(4);
    benchmark::DoNotOptimize(out);
}

template <void (*Work)(const PlayerSaveData&)>
void BM_WriteRecord(benchmark::State& state) {
    const PlayerSaveData& r = Record();
    const auto allocsBefore = bench::AllocationCount();
    for (auto _ : state) Work(r);
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocsBefore), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RecordText().size()));
}
BENCHMARK(BM_WriteRecord<WriteText>)->Name("WriteRecord/to_text");
BENCHMARK(BM_WriteRecord<WriteTree>)->Name("WriteRecord/to_json_tree");
BENCHMARK(BM_WriteRecord<WriteTreeDumped>)->Name("WriteRecord/tree_dumped");
BENCHMARK(BM_WriteRecord<WritePlainNlohmann>)->Name("WriteRecord/plain_nlohmann");

void ReadFieldTables(const std::string& text) {
    PlayerSaveData r;
    if (!eng::json::FromText(text, r)) std::abort();
    benchmark::DoNotOptimize(r);
}
void ReadPlainNlohmann(const std::string& text) {
    PlayerSaveData r = nlohmann::json::parse(text).get<PlayerSaveData>();
    benchmark::DoNotOptimize(r);
}
BENCHMARK(BM_ReadWriteRecord<ReadFieldTables>)->Name("ReadRecord/field_tables");
BENCHMARK(BM_ReadWriteRecord<ReadPlainNlohmann>)->Name("ReadRecord/plain_nlohmann");

// Both in one loop, alternating, so the ratio is measured under the same conditions.
void BM_FieldTablesOverPlain(benchmark::State& state) {
    const std::string& text = RecordText();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, plain{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        FieldTables(text);
        auto t1 = Clock::now();
        PlainNlohmann(text);
        auto t2 = Clock::now();
        ours += t1 - t0;
        plain += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(plain);
    state.counters["record_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_FieldTablesOverPlain);

// The level table: rows read in config-row mode, against parsing the same bytes alone.
using LevelRow = GameConfig::Game_LevelCfg;

const std::string& TableText() {
    static const std::string text = [] {
        nlohmann::json rows = nlohmann::json::array();
        for (int i = 1; i <= 600; ++i) {
            LevelRow r;
            r.id = i;
            r.name = "关卡" + std::to_string(i);
            r.language_id = 10000 + i;
            r.template_path = "Levels/Level_" + std::to_string(i);
            for (int k = 0; k < 12; ++k) r.nail_ids.push_back(i * 20 + k);
            r.match_indexs = {1, 2, 3, 4, 5, 6, 1, 2};
            r.match_colors = {1, 2, 3, 4, 5, 6, 7};
            r.bg_path = "bg_guanqia_" + std::to_string(i % 9);
            r.icon_path = "icon_level_" + std::to_string(i);
            r.info_scale = "x|1.2|0.8-101,102,103|0.9-104";
            r.info_angle = {15.5f, -30, 0};
            r.rotate_strength = 1.25f;
            r.box_weights = {10, 5, 2, 3};
            r.difficult = 1 + i % 3;
            rows.push_back(nlohmann::json::parse(eng::json::ToText(r)));
        }
        return nlohmann::json{{"game_level", rows}}.dump(4);
    }();
    return text;
}

void BM_ConfigTableOverParseAlone(benchmark::State& state) {
    const std::string& text = TableText();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, plain{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            eng::json::Json parsed;
            std::vector<LevelRow> rows;
            if (!eng::json::Parse(text, parsed) ||
                !eng::json::FromJson(parsed["game_level"], rows, eng::json::Mode::ConfigRow, "game_level")) {
                std::abort();
            }
            benchmark::DoNotOptimize(rows);
        }
        auto t1 = Clock::now();
        {
            auto parsed = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(parsed);
        }
        auto t2 = Clock::now();
        ours += t1 - t0;
        plain += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(plain);
    state.counters["table_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ConfigTableOverParseAlone);

}  // namespace
