// Reading and writing a full player record through the declared field tables, against
// the same record mapped by nlohmann-json's own macros (which write sorted members).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/json/json.h"

namespace {

struct RankingData {
    int baseChallengeNum = 0;
    int totalRankingPassNum = 0;
};
ENG_JSON_FIELDS(RankingData, baseChallengeNum, totalRankingPassNum)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RankingData, baseChallengeNum, totalRankingPassNum)

struct PlayerRecord {
    bool noAd = false;
    bool openMusic = true;
    bool openSound = true;
    bool openVibrate = true;
    bool openAutoRotate = true;
    std::map<std::string, int> itemDic;
    std::map<std::string, std::int64_t> itemEndlessDic;
    std::map<std::string, int> itemUseDic;
    int itemPropUseCount = 0;
    std::vector<int> collectUnlockList;
    int level = 1;
    std::map<std::string, int> buildlevelData;
    int areaId = -1;
    std::map<std::string, int> dailyPassDic;
    std::int64_t dailyZeroTimeStamp = 0;
    RankingData dailyRankingData;
    std::vector<int> skinUnlockList{1};
    int cacheSkinId = -1;
    int currentSkinId = 1;
    std::map<std::string, bool> guideDic;
    bool isByteLeftBarCollected = false;
    bool autoReview = false;
    bool isFirstPlay = false;
    std::vector<int> interList;
    std::map<std::string, bool> systemUnlockDic;
    std::vector<int> itemUnlockRewardList;
    std::string first_login_time = "0";
    std::string last_login_time = "0";
    int total_ad_num = 0;
    int continuous_login_day = 0;
    int total_login_day = 0;
    std::int64_t today_login_time = 0;
    std::string uid;
    std::string uname;
    int cur_round = 1;
    std::string EngineVersion;
    int max_win_streak = 0;
    int temp_max_win_streak = 0;
    int level_win_cnt = 0;
    int level_play_cnt = 0;
    float win_rate = 0;
};

#define PLAYER_FIELDS                                                                                      \
    noAd, openMusic, openSound, openVibrate, openAutoRotate, itemDic, itemEndlessDic, itemUseDic,          \
        itemPropUseCount, collectUnlockList, level, buildlevelData, areaId, dailyPassDic,                  \
        dailyZeroTimeStamp, dailyRankingData, skinUnlockList, cacheSkinId, currentSkinId, guideDic,        \
        isByteLeftBarCollected, autoReview, isFirstPlay, interList, systemUnlockDic, itemUnlockRewardList, \
        first_login_time, last_login_time, total_ad_num, continuous_login_day, total_login_day,            \
        today_login_time, uid, uname, cur_round, EngineVersion, max_win_streak, temp_max_win_streak,       \
        level_win_cnt, level_play_cnt, win_rate

ENG_JSON_FIELDS(PlayerRecord, PLAYER_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlayerRecord, PLAYER_FIELDS)

PlayerRecord MakeRecord() {
    PlayerRecord r;
    for (int i = 1; i <= 12; ++i) r.itemDic[std::to_string(i)] = i * 17;
    r.itemEndlessDic = {{"9", 1735689599000}, {"1100", 1735600000000}, {"1200", 0}};
    for (int i = 1; i <= 8; ++i) r.itemUseDic[std::to_string(i)] = i;
    r.itemPropUseCount = 31;
    for (int i = 0; i < 40; ++i) r.collectUnlockList.push_back(i * 3);
    r.level = 356;
    for (int i = 1; i <= 10; ++i) r.buildlevelData[std::to_string(i)] = i % 4;
    r.areaId = 3;
    for (int i = 0; i < 7; ++i) r.dailyPassDic[std::to_string(20241220 + i)] = i * 2;
    r.dailyZeroTimeStamp = 1735660800;
    r.dailyRankingData = {120, 45};
    r.skinUnlockList = {1, 2, 5, 7, 9};
    r.currentSkinId = 5;
    for (int i = 1; i <= 30; ++i) r.guideDic[std::to_string(i)] = i % 3 != 0;
    r.autoReview = true;
    r.interList = {3, 8, 15, 27, 40, 61};
    for (int i = 1; i <= 22; ++i) r.systemUnlockDic[std::to_string(i)] = i < 15;
    r.itemUnlockRewardList = {6, 7, 8};
    r.first_login_time = "1730000000";
    r.last_login_time = "1735689000";
    r.total_ad_num = 88;
    r.continuous_login_day = 6;
    r.total_login_day = 64;
    r.today_login_time = 1735689000;
    r.uid = "u-8f3a2c91d4";
    r.uname = "玩家8f3a";
    r.cur_round = 2;
    r.EngineVersion = "2022.3.21f1";
    r.max_win_streak = 14;
    r.level_win_cnt = 340;
    r.level_play_cnt = 420;
    r.win_rate = 0.81f;
    return r;
}

const std::string& RecordText() {
    static const std::string text = eng::json::ToText(MakeRecord());
    return text;
}

void FieldTables(const std::string& text) {
    PlayerRecord r;
    if (!eng::json::FromText(text, r)) std::abort();
    std::string out = eng::json::ToText(r);
    benchmark::DoNotOptimize(out);
}

void PlainNlohmann(const std::string& text) {
    PlayerRecord r = nlohmann::json::parse(text).get<PlayerRecord>();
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

// Writing alone, as every save of a record does; the tree form is what analytics payloads and
// write hooks build.
void WriteText(const PlayerRecord& r) {
    std::string out = eng::json::ToText(r);
    benchmark::DoNotOptimize(out);
}
void WriteTree(const PlayerRecord& r) {
    eng::json::OrderedJson tree = eng::json::ToJson(r);
    benchmark::DoNotOptimize(tree);
}
void WritePlainNlohmann(const PlayerRecord& r) {
    std::string out = nlohmann::json(r).dump(4);
    benchmark::DoNotOptimize(out);
}

// As every save record is: the fields plus a key and a dirty flag from a write hook.
struct HookedPlayerRecord : PlayerRecord {
    bool modify = true;
    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "ID", 0);
        eng::json::WriteMember(out, "IsModify", modify);
    }
};
ENG_JSON_FIELDS_DERIVED(HookedPlayerRecord, PlayerRecord)

template <void (*Work)(const PlayerRecord&)>
void BM_WriteRecord(benchmark::State& state) {
    const PlayerRecord r = MakeRecord();
    const auto allocsBefore = bench::AllocationCount();
    for (auto _ : state) Work(r);
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocsBefore), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RecordText().size()));
}
BENCHMARK(BM_WriteRecord<WriteText>)->Name("WriteRecord/to_text");
BENCHMARK(BM_WriteRecord<WriteTree>)->Name("WriteRecord/to_json_tree");
BENCHMARK(BM_WriteRecord<WritePlainNlohmann>)->Name("WriteRecord/plain_nlohmann");

void BM_WriteHookedRecord(benchmark::State& state) {
    HookedPlayerRecord r;
    static_cast<PlayerRecord&>(r) = MakeRecord();
    const auto allocsBefore = bench::AllocationCount();
    for (auto _ : state) {
        std::string out = eng::json::ToText(r);
        benchmark::DoNotOptimize(out);
    }
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WriteHookedRecord)->Name("WriteRecord/to_text_with_hook");

void ReadFieldTables(const std::string& text) {
    PlayerRecord r;
    if (!eng::json::FromText(text, r)) std::abort();
    benchmark::DoNotOptimize(r);
}
void ReadPlainNlohmann(const std::string& text) {
    PlayerRecord r = nlohmann::json::parse(text).get<PlayerRecord>();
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

// A config table: rows read in config-row mode, against parsing the same bytes alone.
struct LevelRow {
    int id = 0;
    std::string name;
    int language_id = 0;
    std::string template_path;
    std::vector<int> nail_ids;
    std::vector<int> match_indexs;
    std::vector<int> match_colors;
    std::vector<int> match_colors_rd;
    std::string bg_path;
    std::string icon_path;
    std::string info_scale;
    std::vector<float> info_angle;
    float rotate_strength = 0;
    int random_color = 0;
    std::vector<int> box_weights;
    int isUseweight = 0;
    int difficult = 0;
};
ENG_JSON_FIELDS(LevelRow, id, name, language_id, template_path, nail_ids, match_indexs, match_colors,
                match_colors_rd, bg_path, icon_path, info_scale, info_angle, rotate_strength, random_color,
                box_weights, isUseweight, difficult)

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
