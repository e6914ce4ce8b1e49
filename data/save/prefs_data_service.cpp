#include "data/save/prefs_data_service.h"

#include <algorithm>
#include <string>

#include <fmt/core.h>

#include "engine/core/teardown.h"
#include "engine/storage/store.h"
#include "framework/core/quenra_logger.h"

namespace {

using Quenra::Utils::QuenraLogger;

struct QueueState {
    std::vector<BaseData*> datas;
    // keys whose unreadable value could not be kept aside yet (a full disk at start-up)
    std::vector<std::string> unkept;
    // records saved inside the open commit, in the order they first joined it
    std::vector<BaseData*> committed;
    // commits that ended without being written: each one's records land together or not
    // at all, whoever writes one of them (disjoint: commits sharing a record are merged)
    std::vector<std::vector<BaseData*>> bound;
    int commitDepth = 0;
    float timer = 0;
    bool hooked = false;
};

// Enough for every distinct unreadable text a record could plausibly leave behind.
constexpr int kMaxCorruptCopies = 20;

// Never destroyed: records held in other statics leave the queue from their destructors,
// whatever order the statics go in at exit.
QueueState* Raw() {
    static QueueState* const state = new QueueState;
    return state;
}

QueueState& State() {
    QueueState* const state = Raw();
    if (!state->hooked) {
        state->hooked = true;
        eng::teardown::Register([state] {
            state->datas.clear();
            state->unkept.clear();
            state->committed.clear();
            state->bound.clear();
            state->commitDepth = 0;
            state->timer = 0;
            state->hooked = false;
        });
    }
    return *state;
}

eng::storage::Store& Store() {
    return eng::storage::Default();
}

bool Report(const eng::storage::Status& status, std::string_view what, std::string_view key) {
    if (status) return true;
    QuenraLogger::LogError(std::string(what) + " " + std::string(key) + " failed: " + status.error);
    return false;
}

bool Contains(const std::vector<BaseData*>& records, const BaseData* record) {
    return std::find(records.begin(), records.end(), record) != records.end();
}

bool Touches(const std::vector<BaseData*>& group, const std::vector<BaseData*>& records) {
    return std::any_of(group.begin(), group.end(), [&](const BaseData* r) { return Contains(records, r); });
}

// Adds every record of the unwritten commits that the records belong to.
void AddBound(std::vector<BaseData*>& records) {
    // the commits are disjoint, so one that is added brings no other along
    for (const std::vector<BaseData*>& group : State().bound) {
        if (!Touches(group, records)) continue;
        for (BaseData* record : group) {
            if (!Contains(records, record)) records.push_back(record);
        }
    }
}

void Unbind(QueueState& state, const BaseData* record) {
    std::vector<std::vector<BaseData*>>& bound = state.bound;
    for (std::vector<BaseData*>& group : bound) std::erase(group, record);
    std::erase_if(bound, [](const std::vector<BaseData*>& group) { return group.empty(); });
}

bool IsBound(const BaseData* record) {
    const auto& bound = State().bound;
    return std::any_of(bound.begin(), bound.end(), [&](const auto& group) { return Contains(group, record); });
}

bool Write(const BaseData& record, const std::string& key, bool flush) {
    eng::storage::Status status = Store().SetString(key, record.ToJsonText());
    if (status && flush) status = Store().Save();
    if (status) return true;
    QuenraLogger::LogError("saving " + std::string(record.TypeName()) + " failed: " + status.error);
    return false;
}

}  // namespace

bool PrefsDataService::UpdateData(const BaseData& record) {
    const std::optional<std::string> key = record.TableKey();
    if (key && CommitOpen()) return Join(record), true;
    if (key && IsBound(&record)) return WriteBound(record);
    return key && MayWrite(*key) && Write(record, *key, true);
}

bool PrefsDataService::InsertData(const BaseData& record) {
    const std::optional<std::string> key = record.TableKey();
    if (key && CommitOpen()) return Join(record), true;
    if (key && IsBound(&record)) return WriteBound(record);
    return key && MayWrite(*key) && Write(record, *key, false);
}

bool PrefsDataService::WriteBound(const BaseData& record) {
    // the cast only finds the record again among the bound ones
    BaseData* const one[] = {const_cast<BaseData*>(&record)};
    return WriteTogether(one, record.TypeName());
}

bool PrefsDataService::WriteTogether(std::span<BaseData* const> records, std::string_view what) {
    return WriteBatch(records, what, nullptr);
}

bool PrefsDataService::WriteBatch(std::span<BaseData* const> asked, std::string_view what,
                                  std::vector<BaseData*>* written) {
    if (CommitOpen()) {
        for (BaseData* record : asked) {
            if (record->PrimaryKey()) Join(*record);
        }
        if (written) written->assign(asked.begin(), asked.end());  // the commit's end writes them
        return true;
    }
    std::vector<BaseData*> records(asked.begin(), asked.end());
    AddBound(records);
    std::vector<BaseData*> held;
    for (BaseData* record : records) {
        const std::optional<std::string> key = record->TableKey();
        if (key && !MayWrite(*key)) held.push_back(record);  // logged; the queue retries it
    }
    AddBound(held);  // an unwritten commit with a record that may not be written waits whole
    std::vector<eng::storage::Entry> entries;
    entries.reserve(records.size());
    std::vector<BaseData*> batch;
    std::string names;
    for (BaseData* record : records) {
        if (Contains(held, record)) {
            record->AutoSave();
            continue;
        }
        std::optional<std::string> key = record->TableKey();
        if (!key) continue;  // logged; such a record cannot be stored
        entries.push_back({std::move(*key), record->ToJsonText()});
        batch.push_back(record);
        if (!names.empty()) names += ", ";
        names += record->TypeName();
    }
    // flushed even with no record: the caller's earlier writes become durable with it
    eng::storage::Status status = entries.empty() ? eng::storage::Status::Ok() : Store().SetMany(entries);
    if (status) status = Store().Save();
    if (status) {
        // every commit the batch touched was in it whole
        for (const BaseData* record : batch) Unbind(State(), record);
        if (written) *written = std::move(batch);
        return held.empty();
    }
    QuenraLogger::LogError(fmt::format("saving {0} failed: {1}", names.empty() ? what : names, status.error));
    for (BaseData* record : records) {
        if (record->PrimaryKey()) record->AutoSave();
    }
    return false;
}

void PrefsDataService::Bind(const std::vector<BaseData*>& records) {
    std::vector<std::vector<BaseData*>>& bound = State().bound;
    std::vector<BaseData*> merged = records;
    AddBound(merged);
    std::erase_if(bound, [&](const std::vector<BaseData*>& group) { return Touches(group, merged); });
    bound.push_back(std::move(merged));
}

void PrefsDataService::BeginCommit() {
    ++State().commitDepth;
}

bool PrefsDataService::EndCommit(std::string_view what) {
    QueueState& state = State();
    if (state.commitDepth <= 0) return true;
    if (--state.commitDepth > 0) return true;
    const std::vector<BaseData*> records = std::move(state.committed);
    state.committed.clear();
    if (records.empty()) return true;
    // bound until written: whatever writes one of them later writes all of them
    Bind(records);
    if (WriteTogether(records, what)) return true;
    QuenraLogger::LogError(fmt::format("the saves of {0} wait in the queue", what));
    return false;
}

bool PrefsDataService::CommitOpen() {
    return State().commitDepth > 0;
}

void PrefsDataService::Join(const BaseData& record) {
    std::vector<BaseData*>& committed = State().committed;
    // the record is written from its state at the end, so the cast only finds it again
    auto* held = const_cast<BaseData*>(&record);
    if (std::find(committed.begin(), committed.end(), held) == committed.end()) committed.push_back(held);
}

bool PrefsDataService::RemoveData(const BaseData& record) {
    const std::optional<std::string> key = record.TableKey();
    if (!key) return false;
    return Report(Store().Delete(*key), "removing", *key);
}

bool PrefsDataService::ReadInto(BaseData& record, std::string_view key, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!Store().HasKey(key)) return fail("no key " + std::string(key));
    if (!Store().HasString(key)) return fail(std::string(key) + " holds no text");
    const eng::json::Status status = record.ReadJsonText(Store().GetString(key));
    if (!status) return fail(status.error);
    return true;
}

void PrefsDataService::AutoUpdateData(BaseData& record) {
    // queued inside a commit, it is part of the grant: written with it, not a second later
    if (CommitOpen() && record.PrimaryKey()) Join(record);
    if (record.IsModify()) return;
    State().datas.push_back(&record);
}

void PrefsDataService::Update(float delay) {
    QueueState& state = State();
    state.timer += delay;
    if (state.timer > 1.0f) {
        state.timer -= 1.0f;
        UpdateAll();
    }
}

bool PrefsDataService::UpdateAll() {
    std::vector<BaseData*>& datas = State().datas;
    // a record without a key can never be stored: it leaves the queue (logged) rather
    // than failing again every second
    std::vector<BaseData*> batch;
    for (std::size_t i = datas.size(); i-- > 0;) {
        BaseData* record = datas[i];
        if (!record->TableKey()) {
            record->Saved();
            datas.erase(datas.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            batch.push_back(record);
        }
    }
    if (batch.empty()) return datas.empty();
    // one transaction: the queue may hold a refused commit, whose records must not reach
    // the disk one by one; one that may not be written yet stays, with its commit
    std::vector<BaseData*> written;
    if (!WriteBatch(batch, "the queue", &written) && written.empty()) return false;
    for (BaseData* record : written) {
        record->Saved();
        std::erase(datas, record);
    }
    return datas.empty();
}

const std::vector<BaseData*>& PrefsDataService::Datas() {
    return State().datas;
}

float PrefsDataService::Timer() {
    return State().timer;
}

void PrefsDataService::Forget(const BaseData* record) {
    // no teardown hook from here: records also go away at exit, after the registry
    std::erase(Raw()->datas, record);
    std::erase(Raw()->committed, record);
    Unbind(*Raw(), record);
}

void PrefsDataService::DropQueue() {
    QueueState& state = State();
    for (BaseData* record : state.datas) record->Saved();
    state.datas.clear();
    state.committed.clear();
    state.bound.clear();
    state.unkept.clear();  // the wipe deletes what was waiting to be kept, as asked
}

void PrefsDataService::Dequeue(BaseData& record) {
    std::erase(State().datas, &record);
    std::erase(State().committed, &record);
    Unbind(State(), &record);
    record.Saved();
}

bool PrefsDataService::KeepAside(const std::string& key) {
    eng::storage::Store& store = Store();
    for (int copy = 1; copy <= kMaxCorruptCopies; ++copy) {
        std::string backup = key + std::string(PrefsDataService::kCorruptSuffix);
        if (copy > 1) backup += std::to_string(copy);
        if (store.HasKey(backup)) {
            if (store.SameValue(backup, key)) return true;  // kept on an earlier start
            continue;
        }
        eng::storage::Status status = store.Copy(key, backup);
        if (status) status = store.Save();
        if (status) {
            QuenraLogger::LogWarning(fmt::format("unreadable {0} kept under {1}", key, backup));
            return true;
        }
        QuenraLogger::LogError(fmt::format("unreadable {0} could not be kept under {1}: {2}", key, backup, status.error));
        return false;
    }
    QuenraLogger::LogError(
        fmt::format("unreadable {0} not kept: {1} earlier copies fill every slot", key, kMaxCorruptCopies));
    return false;
}

void PrefsDataService::KeepBeforeWriting(const std::string& key) {
    std::vector<std::string>& unkept = State().unkept;
    if (std::find(unkept.begin(), unkept.end(), key) == unkept.end()) unkept.push_back(key);
}

bool PrefsDataService::MayWrite(const std::string& key) {
    std::vector<std::string>& unkept = State().unkept;
    const auto found = std::find(unkept.begin(), unkept.end(), key);
    if (found == unkept.end()) return true;
    if (!KeepAside(key)) {
        QuenraLogger::LogError("not writing " + key + ": its unreadable value is not kept aside yet");
        return false;
    }
    unkept.erase(found);
    return true;
}

bool PrefsDataService::IsDataExit(std::string_view key) {
    return Store().HasKey(key);
}

bool PrefsDataService::HasSetting(std::string_view key) {
    return Store().HasKey(key);
}

bool PrefsDataService::DeleteData(std::string_view key) {
    return Report(Store().Delete(key), "deleting", key);
}

std::string PrefsDataService::GetString(std::string_view key) {
    return Store().GetString(key);
}

std::int32_t PrefsDataService::GetInt(std::string_view key) {
    return Store().GetInt(key);
}

bool PrefsDataService::SetString(std::string_view key, std::string_view value) {
    return Report(Store().SetString(key, value), "writing", key);
}

bool PrefsDataService::SetInt(std::string_view key, std::int32_t value) {
    return Report(Store().SetInt(key, value), "writing", key);
}

bool PrefsDataService::SaveDatas() {
    return Report(Store().Save(), "flushing", "the store");
}
