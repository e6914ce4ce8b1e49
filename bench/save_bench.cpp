// Saving every record at once (the save on focus loss and quit) against writing the
// same texts in one raw SQLite transaction on a file of the same settings (and on one
// that leaves the save in the -wal, to show what checkpointing each save costs); and the
// kill drill at length.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "alloc_counter.h"
#include "bench/smoke.h"
#include "data/save/data_save_manager.h"
#include "data/save/sample_records.h"
#include "data/save/save_crash_drill.h"
#include "data/save/save_records.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/storage/store.h"

namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp writes the real name over the six X's, so it needs a writable buffer. If it
        // fails, path_ stays empty and the destructor has nothing to remove.
        std::string pattern = (fs::temp_directory_path() / "save_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// The same table and settings as the game's store, driven by hand.
class RawStore {
public:
    // The insert is prepared once here, so WriteAll's time does not include preparing it.
    // checkpoint decides whether WriteAll also moves the log into the database file after each
    // commit.
    RawStore(const std::string& path, bool checkpoint) : checkpoint_(checkpoint) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // In WAL mode FULL syncs the log on every commit; with NORMAL the commits would skip that
        // sync and look cheaper.
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(
            db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
            nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO kv(key, kind, value) VALUES(?1, 0, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr);
    }
    ~RawStore() {
        // sqlite3_close refuses with SQLITE_BUSY while a statement is open, so finalize comes
        // first.
        sqlite3_finalize(put_);
        sqlite3_close(db_);
    }

    bool WriteAll(const std::vector<std::pair<std::string, std::string>>& entries) {
        // IMMEDIATE takes the write lock at the start, not at the first insert.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        for (const auto& [key, text] : entries) {
            // SQLITE_STATIC makes SQLite read the caller's strings without a copy, which holds
            // because entries stays alive and unchanged until the step is done.
            sqlite3_bind_text64(put_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            sqlite3_bind_text64(put_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            const bool ok = sqlite3_step(put_) == SQLITE_DONE;
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(put_);
            if (!ok) return false;
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        // A store without checkpoint stops at the commit, apart from SQLite's automatic checkpoint
        // when the log grows long. PASSIVE copies what it can without waiting for readers.
        return !checkpoint_ ||
               sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
    }

private:
    bool checkpoint_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

void BM_SaveAllAgainstRawTransaction(benchmark::State& state) {
    eng::teardown::RunAll();
    eng::log::SetStderr(false);
    // Declared before both raw stores, so it is destroyed after them and the directory goes once
    // their files are closed.
    ScratchDir dir;
    if (!eng::storage::OpenDefault(dir.File("game.db"))) {
        state.SkipWithError("store did not open");
        return;
    }
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    FillSampleRecords(manager);

    RawStore raw(dir.File("raw.db"), true);
    RawStore walOnly(dir.File("wal_only.db"), false);
    std::vector<std::pair<std::string, std::string>> texts;
    std::int64_t bytes = 0;

    // A level played between saves changes the records it touches; records whose text
    // is unchanged cost SQLite nothing, in either store.
    PlayerSaveData& player = *manager.GetData<PlayerSaveData>();
    PassData& pass = *manager.GetData<PassData>();
    WeeklyTaskSaveData& weekly = *manager.GetData<WeeklyTaskSaveData>();
    RaceSaveData& race = *manager.GetData<RaceSaveData>();

    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration theirs{};
    Clock::duration walOnlyTime{};
    std::uint64_t allocations = 0;
    bool ok = true;
    for (auto _ : state) {
        ++player.level_play_cnt;
        player.itemDic["1"] += 20;
        pass.SetStagingProgress(pass.StagingProgress() + 1);
        ++weekly.boxProgress;
        race.raceUserInfos[0].passLevel += 1;

        const std::uint64_t before = bench::AllocationCount();
        const auto t0 = Clock::now();
        // The call stands left of && so that it runs even after an earlier failure; the other way
        // round, later passes would time nothing.
        ok = manager.SaveData() && ok;
        const auto t1 = Clock::now();
        allocations += bench::AllocationCount() - before;

        // Built after the save and outside every timed span, so the raw stores write the state
        // just saved and pay nothing for making the texts. bytes restarts too and ends as the size
        // of the last save.
        texts.clear();
        bytes = 0;
        for (const auto& [name, record] : manager.allDatas()) {
            texts.emplace_back(*record->TableKey(), record->ToJsonText());
            bytes += static_cast<std::int64_t>(texts.back().first.size() + texts.back().second.size());
        }
        const auto t2 = Clock::now();
        ok = raw.WriteAll(texts) && ok;
        const auto t3 = Clock::now();
        ok = walOnly.WriteAll(texts) && ok;
        const auto t4 = Clock::now();
        ours += t1 - t0;
        theirs += t3 - t2;
        walOnlyTime += t4 - t3;
    }
    if (!ok) state.SkipWithError("a write failed");
    const double n = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / n;
    const double rawUs = std::chrono::duration<double, std::micro>(theirs).count() / n;
    // The library's own time covers the whole loop body, raw writes and text building included;
    // this counter holds the save alone.
    state.counters["save_all_us"] = oursUs;
    state.counters["raw_sqlite_us"] = rawUs;
    state.counters["raw_wal_only_us"] = std::chrono::duration<double, std::micro>(walOnlyTime).count() / n;
    // Measured against the raw store that checkpoints: 300 us against 250 us gives 1.2.
    state.counters["ratio"] = oursUs / rawUs;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["allocs_per_save"] = static_cast<double>(allocations) / n;
    eng::teardown::RunAll();
}
BENCHMARK(BM_SaveAllAgainstRawTransaction)->Unit(benchmark::kMicrosecond)->MinTime(bench::SmokeRun() ? 0.05 : 2.0);

void BM_KillDrill(benchmark::State& state) {
    eng::teardown::RunAll();
    eng::log::SetStderr(false);
    for (auto _ : state) {
        // A new directory for each pass, so no database is left over from the one before.
        ScratchDir dir;
        SaveCrashDrillOptions options;
        options.path = dir.File("drill.db");
        options.kills = bench::SmokeRun() ? 50 : 1000;
        options.seed = 7;
        options.sampleContents = true;
        const SaveCrashDrillResult result = SaveCrashDrill::Run(options);
        if (!result.ok()) {
            state.SkipWithError(result.failure.c_str());
            return;
        }
        state.counters["kills"] = result.kills;
        state.counters["kills_after_a_save"] = result.killsAfterASave;
        state.counters["confirmed_saves"] = result.confirmedSaves;
    }
}
// One pass is a whole drill of 50 or 1000 kills; without the fixed count the library could repeat
// it to fill its minimum time.
BENCHMARK(BM_KillDrill)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
