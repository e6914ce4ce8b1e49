#include "data/save/save_crash_drill.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/core.h>

#include "data/save/data_save_manager.h"
#include "data/save/prefs_data_service.h"
#include "data/save/sample_records.h"
#include "data/save/save_commit.h"
#include "data/save/save_data_factory.h"
#include "data/save/save_records.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/storage/crash_points.h"
#include "engine/storage/store.h"

namespace {

// Each record carries the stamp in one integer member of its own.
struct StampField {
    std::string_view record;
    void (*set)(BaseData& record, std::int64_t stamp);
    std::int64_t (*get)(const BaseData& record);
};

template <class T, auto Member>
StampField FieldOf() {
    return {T::kTypeName,
            [](BaseData& r, std::int64_t stamp) {
                auto& slot = static_cast<T&>(r).*Member;
                slot = static_cast<std::remove_reference_t<decltype(slot)>>(stamp);
            },
            [](const BaseData& r) -> std::int64_t { return static_cast<const T&>(r).*Member; }};
}

const StampField kStampFields[] = {
    FieldOf<PlayerSaveData, &PlayerSaveData::level_play_cnt>(),
    FieldOf<DailySiginSaveData, &DailySiginSaveData::lastSignDay>(),
    FieldOf<ShopSaveData, &ShopSaveData::lastDailyTimeStamp>(),
    FieldOf<BuildHomeData, &BuildHomeData::CurBuildType>(),
    FieldOf<TurntableSaveData, &TurntableSaveData::totalCollectNum>(),
    FieldOf<GetCoinCdData, &GetCoinCdData::AdTimeStamp>(),
    FieldOf<ActivitySaveData, &ActivitySaveData::starTreasureNum>(),
    FieldOf<PiggyBankData, &PiggyBankData::CurProcess>(),
    FieldOf<LevelSaveData, &LevelSaveData::reviveCount>(),
    FieldOf<DailyRewardData, &DailyRewardData::FreeRewardIndex>(),
    FieldOf<PassData, &PassData::Level>(),
    FieldOf<WeeklyTaskSaveData, &WeeklyTaskSaveData::boxProgress>(),
    FieldOf<RaceSaveData, &RaceSaveData::lastTimeStamp>(),
    FieldOf<LevelRoundSaveNewData, &LevelRoundSaveNewData::localLevelIdNum>(),
    FieldOf<WinningStreakSaveData, &WinningStreakSaveData::lv>(),
    FieldOf<CollectionPersonalSaveData, &CollectionPersonalSaveData::collectNum>(),
    FieldOf<CollectionRaceSaveData, &CollectionRaceSaveData::collectNum>(),
    FieldOf<UnlimitSupplySaveData, &UnlimitSupplySaveData::curScore>(),
    FieldOf<RechargeRebateSaveData, &RechargeRebateSaveData::payCnt>(),
    FieldOf<SweetKitchenSaveData, &SweetKitchenSaveData::curPassCnt>(),
    FieldOf<ChristmasData, &ChristmasData::lastShopCnt>(),
    FieldOf<StreakActivitySaveData, &StreakActivitySaveData::StreakCnt>(),
    FieldOf<EasterActData, &EasterActData::state>(),
};

const StampField* FieldFor(std::string_view record) {
    for (const StampField& field : kStampFields) {
        if (field.record == record) return &field;
    }
    return nullptr;
}

void Stamp(BaseData& record, std::int64_t stamp) {
    if (const StampField* field = FieldFor(record.TypeName())) field->set(record, stamp);
}

std::int64_t StampOf(const BaseData& record) {
    const StampField* field = FieldFor(record.TypeName());
    return field ? field->get(record) : 0;
}

void Say(int fd, char kind, std::int64_t stamp) {
    const std::string line = fmt::format("{}{}\n", kind, stamp);
    // a parent that went away closes the pipe, and the write's SIGPIPE ends the child
    if (write(fd, line.data(), line.size()) < 0) _exit(4);
}

[[noreturn]] void Child(const std::string& path, bool sampleContents, int fd) {
    eng::teardown::RunAll();  // nothing of the parent's world, its stores included
    eng::log::SetStderr(false);
    if (!eng::storage::OpenDefault(path)) _exit(3);
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    std::int64_t stamp = 0;
    for (const auto& [name, record] : manager.allDatas()) stamp = std::max(stamp, StampOf(*record));
    if (sampleContents) FillSampleRecords(manager);
    BaseData* player = manager.GetData(DataSaveManager::PlayerSaveData);
    Say(fd, 'R', stamp);
    for (int round = 0; round < 10'000'000; ++round) {
        ++stamp;
        if (stamp % 3 != 0) {
            for (const auto& [name, record] : manager.allDatas()) Stamp(*record, stamp);
            if (manager.SaveData()) Say(fd, 'A', stamp);
        } else {
            Stamp(*player, stamp);
            if (player->SaveData()) Say(fd, 'P', stamp);
        }
    }
    _exit(0);
}

struct Acks {
    bool ready = false;
    std::int64_t all = 0;
    std::int64_t player = 0;
    int count = 0;
};

void ReadLines(const std::string& text, Acks& acks) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) return;  // a line cut by the kill is no confirmation
        const char kind = text[start];
        const std::int64_t value = std::stoll(text.substr(start + 1, end - start - 1));
        if (kind == 'R') acks.ready = true;
        if (kind == 'A') acks.all = std::max(acks.all, value), ++acks.count;
        if (kind == 'P') acks.player = std::max(acks.player, value), ++acks.count;
        start = end + 1;
    }
}

// Reads until `lines` whole lines have come; false when the child's end closed first.
bool ReadLinesUpTo(int fd, std::string& text, long lines) {
    char buffer[4096];
    while (std::count(text.begin(), text.end(), '\n') < lines) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Reads until the child's end of the pipe is closed.
void ReadToEnd(int fd, std::string& text) {
    char buffer[4096];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return;
        }
    }
}

// What must hold after a kill, given what had been confirmed so far. Raises the floors
// to what the store shows.
std::string Check(const std::string& path, std::int64_t& floorAll, std::int64_t& floorPlayer) {
    eng::storage::Status status;
    auto store = eng::storage::Store::Open(path, &status);
    if (!store) return "store does not reopen: " + status.error;
    std::int64_t shared = -1;
    std::int64_t player = 0;
    int missing = 0;
    for (const std::string_view name : DataSaveManager::dataNames) {
        const std::string key = std::string(name) + "0";
        if (!store->HasKey(key)) {
            ++missing;
            if (floorAll > 0) return key + " is gone after a confirmed save";
            continue;
        }
        const std::string text = store->GetString(key);
        const std::unique_ptr<BaseData> record = SaveDataFactory::Create(name);
        const eng::json::Status read = record->ReadJsonText(text);
        if (!read) return key + " is unreadable: " + read.error;
        const std::int64_t stamp = StampOf(*record);
        if (name == DataSaveManager::PlayerSaveData) {
            player = stamp;
        } else if (shared < 0) {
            shared = stamp;
        } else if (stamp != shared) {
            return fmt::format("one save-all left {} at {} and others at {}", key, stamp, shared);
        }
    }
    // every save-all writes all of them, so some present and some absent is a torn save
    if (shared >= 0 && missing > 0) return fmt::format("{} records missing beside saved ones", missing);
    if (shared >= 0 && player < shared) {
        return fmt::format("player record at {} behind the save-all at {}", player, shared);
    }
    if (shared >= 0 && shared < floorAll) {
        return fmt::format("records at {} after save-all {} was confirmed", shared, floorAll);
    }
    if (player < std::max(floorAll, floorPlayer)) {
        return fmt::format("player record at {} after save {} was confirmed", player,
                           std::max(floorAll, floorPlayer));
    }
    floorAll = std::max(floorAll, shared);
    floorPlayer = std::max(floorPlayer, player);
    return {};
}

void Pause(int micros) {
    timespec wait{micros / 1'000'000, static_cast<long>(micros % 1'000'000) * 1000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

// The records one commit of the sweep writes together.
constexpr std::string_view kCommitRecords[] = {DataSaveManager::PlayerSaveData,
                                               DataSaveManager::PiggyBankData, DataSaveManager::RaceSaveData,
                                               DataSaveManager::EasterActData};

// The record of the commit whose stored text cannot be read, and that text: cut short, and
// too big for the room the file is given.
constexpr std::string_view kHeldRecord = DataSaveManager::EasterActData;

std::string HeldText() {
    return "{\"state\": 1, \"pad\": \"" + std::string(60000, 'h');
}

std::string KeyOf(std::string_view record) {
    return std::string(record) + "0";
}

[[noreturn]] void CommitChild(const std::string& path, CommitDrill drill, eng::storage::crash::Op op,
                              std::int64_t at) {
    eng::teardown::RunAll();
    eng::log::SetStderr(false);
    eng::storage::crash::Install();
    const bool refused = drill == CommitDrill::RefusedThenQueued;
    const bool held = drill == CommitDrill::HeldThenKept;
    eng::storage::OpenOptions options;
    if (refused) options.maxBytes = 256 * 1024;
    if (held) {
        if (!eng::storage::OpenDefault(path) || !PrefsDataService::SetString(KeyOf(kHeldRecord), HeldText()) ||
            !PrefsDataService::SaveDatas()) {
            _exit(3);
        }
        eng::storage::OpenDefaultInMemory();
        // room for the commit's records, not for a copy of the unreadable text
        options.maxBytes = static_cast<std::int64_t>(std::filesystem::file_size(path)) + 40 * 1024;
    }
    if (!eng::storage::OpenDefault(path, options)) _exit(3);
    DataSaveManager& manager = DataSaveManager::instance();
    manager.LoadData();
    const std::int64_t stamp = StampOf(*manager.GetData(DataSaveManager::PlayerSaveData)) + 1;
    auto record = [&](std::string_view name) -> BaseData& {
        BaseData& r = *manager.GetData(name);
        Stamp(r, stamp);
        return r;
    };
    auto& player = static_cast<PlayerSaveData&>(record(DataSaveManager::PlayerSaveData));
    // past the room the file has left, so that the commit is refused
    if (refused) {
        for (int id = 0; id < 40000; ++id) player.itemDic[std::to_string(id)] = id;
    }
    eng::storage::crash::KillAt(op, at);
    {
        SaveCommit commit("drill");
        record(DataSaveManager::PlayerSaveData).SaveData();
        // somebody else's flush inside the commit must not carry any of it
        PrefsDataService::SetString("drill_probe", std::to_string(stamp));
        PrefsDataService::SaveDatas();
        {
            SaveCommit nested("drill nested");
            record(DataSaveManager::PiggyBankData).SaveData();
            record(DataSaveManager::RaceSaveData).AutoSave();
            PrefsDataService::UpdateAll();
        }
        record(DataSaveManager::EasterActData).SaveData();
        if (commit.End() == (refused || held)) _exit(4);
    }
    if (held) {
        // room again: the old text is kept aside first, then the commit is written whole
        if (!eng::storage::OpenDefault(path) || !PrefsDataService::UpdateAll()) _exit(5);
    }
    if (refused) {
        // room again: the queue's flush writes what the refused commit held, still together
        player.itemDic.clear();
        if (!PrefsDataService::UpdateAll()) _exit(5);
    }
    _exit(0);
}

// The stamps of the commit's records: all equal, and either `before` or `before` + 1. With
// `held`, the held record's unreadable text stands for its old value, and a new value
// needs that text kept aside.
std::string CheckCommit(const std::string& path, std::int64_t& before, bool held = false) {
    eng::storage::Status status;
    auto store = eng::storage::Store::Open(path, &status);
    if (!store) return "store does not reopen: " + status.error;
    std::vector<std::int64_t> stamps;
    for (const std::string_view name : kCommitRecords) {
        const std::string key = KeyOf(name);
        if (held && name == kHeldRecord && store->GetString(key) == HeldText()) {
            stamps.push_back(before);
            continue;
        }
        const std::unique_ptr<BaseData> record = SaveDataFactory::Create(name);
        if (store->HasKey(key)) {
            const eng::json::Status read = record->ReadJsonText(store->GetString(key));
            if (!read) return key + " is unreadable: " + read.error;
        }
        stamps.push_back(store->HasKey(key) ? StampOf(*record) : 0);
    }
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        if (stamps[i] != stamps[0]) {
            return fmt::format("the commit left {} at {} and {} at {}", kCommitRecords[0], stamps[0],
                               kCommitRecords[i], stamps[i]);
        }
    }
    if (stamps[0] != before && stamps[0] != before + 1) {
        return fmt::format("the records went from {} to {}", before, stamps[0]);
    }
    const std::string kept = KeyOf(kHeldRecord) + std::string(PrefsDataService::kCorruptSuffix);
    if (held && stamps[0] == before + 1 && store->GetString(kept) != HeldText()) {
        return "the unreadable text was written over without being kept";
    }
    before = stamps[0];
    return {};
}

}  // namespace

CommitSweepResult SaveCrashDrill::SweepCommit(const std::string& path, CommitDrill drill) {
    CommitSweepResult result;
    std::int64_t stamp = 0;
    if (const std::string broken = CheckCommit(path, stamp); !broken.empty()) {
        result.failure = "before the sweep: " + broken;
        return result;
    }
    for (const auto op : {eng::storage::crash::Op::Write, eng::storage::crash::Op::Sync}) {
        const char* kind = op == eng::storage::crash::Op::Write ? "write" : "sync";
        for (std::int64_t at = 1;; ++at) {
            if (at > 10'000) {
                result.failure = fmt::format("the commit never got past its {}s", kind);
                return result;
            }
            if (drill == CommitDrill::HeldThenKept) {
                // the file's free pages would make room for the copy
                for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
                stamp = 0;
            }
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) {
                result.failure = "no fork";
                return result;
            }
            if (pid == 0) CommitChild(path, drill, op, at);
            int wstatus = 0;
            waitpid(pid, &wstatus, 0);
            const bool killed = WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL;
            if (!killed && !(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0)) {
                result.failure =
                    fmt::format("the writer failed before its {} {} (status {})", kind, at, wstatus);
                return result;
            }
            const std::int64_t before = stamp;
            if (const std::string broken = CheckCommit(path, stamp, drill == CommitDrill::HeldThenKept);
                !broken.empty()) {
                result.failure = fmt::format("killed before {} {}: {}", kind, at, broken);
                return result;
            }
            if (!killed) {
                if (stamp != before + 1)
                    result.failure = fmt::format("a whole commit left the records at {}", stamp);
                break;
            }
            ++(op == eng::storage::crash::Op::Write ? result.writeKills : result.syncKills);
        }
    }
    return result;
}

SaveCrashDrillResult SaveCrashDrill::Run(const SaveCrashDrillOptions& options) {
    SaveCrashDrillResult result;
    std::mt19937 random(options.seed);
    // the kill waits for 0, 1 or 2 confirmed saves, then up to one save's time more, so it
    // lands anywhere in a save however fast the machine runs
    std::uniform_int_distribution<int> savesToWait(0, 2);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    double saveMicros = std::max(1, options.saveEstimateMicros);
    std::int64_t floorAll = 0;
    std::int64_t floorPlayer = 0;
    for (int kill = 0; kill < options.kills; ++kill) {
        int fds[2];
        if (pipe(fds) != 0) {
            result.failure = "no pipe";
            return result;
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            result.failure = "no fork";
            return result;
        }
        if (pid == 0) {
            close(fds[0]);
            Child(options.path, options.sampleContents, fds[1]);
        }
        close(fds[1]);
        std::string text;
        const int wait = savesToWait(random);
        bool alive = ReadLinesUpTo(fds[0], text, 1);
        const auto readyAt = std::chrono::steady_clock::now();
        if (alive && wait > 0) {
            alive = ReadLinesUpTo(fds[0], text, 1 + wait);
            const double took =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - readyAt).count();
            saveMicros = took / wait;
        }
        if (alive) Pause(static_cast<int>(fraction(random) * saveMicros));
        ::kill(pid, SIGKILL);
        ReadToEnd(fds[0], text);
        close(fds[0]);
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        ++result.kills;

        Acks acks;
        ReadLines(text, acks);
        if (!acks.ready || !WIFSIGNALED(wstatus) || WTERMSIG(wstatus) != SIGKILL) {
            result.failure = fmt::format("kill {}: the writer ended by itself (status {}, records {})", kill,
                                         wstatus, acks.ready ? "loaded" : "never loaded");
            return result;
        }
        result.confirmedSaves += acks.count;
        if (acks.count > 0) ++result.killsAfterASave;
        floorAll = std::max(floorAll, acks.all);
        floorPlayer = std::max(floorPlayer, acks.player);
        const std::string broken = Check(options.path, floorAll, floorPlayer);
        if (!broken.empty()) {
            result.failure = fmt::format("kill {}: {}", kill, broken);
            return result;
        }
    }
    return result;
}
