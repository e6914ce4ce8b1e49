#include "data/save/prefs_data_service.h"

#include <string>

#include "engine/core/teardown.h"
#include "engine/storage/store.h"
#include "framework/core/quenra_logger.h"

namespace {

using Quenra::Utils::QuenraLogger;

struct QueueState {
    std::vector<BaseData*> datas;
    float timer = 0;
    bool hooked = false;
};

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

bool Write(const BaseData& record, bool flush) {
    const std::optional<std::string> key = record.TableKey();
    if (!key) return false;
    eng::storage::Status status = Store().SetString(*key, record.ToJsonText());
    if (status && flush) status = Store().Save();
    if (status) return true;
    QuenraLogger::LogError("saving " + std::string(record.TypeName()) + " failed: " + status.error);
    return false;
}

}  // namespace

bool PrefsDataService::UpdateData(const BaseData& record) {
    return Write(record, true);
}

bool PrefsDataService::InsertData(const BaseData& record) {
    return Write(record, false);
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
    const eng::json::Status status = record.ReadJsonText(Store().GetString(key));
    if (!status) return fail(status.error);
    return true;
}

void PrefsDataService::AutoUpdateData(BaseData& record) {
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
    for (std::size_t i = datas.size(); i-- > 0;) {
        BaseData* record = datas[i];
        // a record without a key can never be stored: it leaves the queue (logged) rather
        // than failing again every second
        if (!UpdateData(*record) && record->PrimaryKey()) continue;  // stays queued and modified
        record->Saved();
        datas.erase(datas.begin() + static_cast<std::ptrdiff_t>(i));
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
}

void PrefsDataService::DropQueue() {
    std::vector<BaseData*>& datas = State().datas;
    for (BaseData* record : datas) record->Saved();
    datas.clear();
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
