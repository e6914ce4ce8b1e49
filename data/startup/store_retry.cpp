#include "data/startup/store_retry.h"

#include <memory>
#include <string_view>

#include "data/save/data_save_manager.h"
#include "data/save/prefs_data_service.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/storage/store.h"

namespace Orvane::StoreRetry {
namespace {

struct State {
    std::string path;  // the file to open for writing; empty when the store in use is it
    float sinceTry = 0;
    // nothing of the file could be read: the run began afresh in memory
    bool unread = false;
    // the file came back holding progress this run never read: it stays as it is
    bool leftAlone = false;
};

bool HoldsRecords(const eng::storage::Store& store) {
    for (const std::string_view name : DataSaveManager::dataNames) {
        if (store.HasKey(std::string(name) + "0")) return true;
    }
    return false;
}

eng::Lazy<State> g_state;

}  // namespace

bool Open(const std::string& path, std::string* error) {
    State& state = g_state.Get();
    state = {};
    const eng::storage::Status status = eng::storage::OpenDefault(path);
    if (status) return true;
    eng::log::Error("storage: " + status.error + "; progress cannot be saved until it can be written");
    eng::storage::OpenOptions readOnly;
    readOnly.readOnly = true;
    const eng::storage::Status stored = eng::storage::OpenDefault(path, readOnly);
    if (!stored) {
        eng::log::Error("storage: nothing stored can be read either (" + stored.error + "); a fresh start");
        eng::storage::OpenDefaultInMemory();
        if (!eng::storage::Default().IsOpen()) {
            if (error != nullptr) *error = path + ": " + status.error;
            return false;
        }
        state.unread = true;
    }
    state.path = path;
    return true;
}

bool Waiting() {
    return !g_state.Get().path.empty();
}

bool Tick(float dt) {
    State& state = g_state.Get();
    if (state.path.empty() || state.leftAlone) return false;
    state.sinceTry += dt;
    if (state.sinceTry < 1.0f) return false;
    state.sinceTry = 0;
    eng::storage::Status status;
    {
        const std::unique_ptr<eng::storage::Store> probe = eng::storage::Store::Open(state.path, &status);
        if (!probe) return false;  // still cannot: again in a second
        if (state.unread && HoldsRecords(*probe)) {
            // the fresh run would write over the player's stored progress; the next start reads it
            state.leftAlone = true;
            eng::log::Error("storage: " + state.path +
                            " can be written again but holds progress this run never read: left as it is until the next start");
            return false;
        }
    }
    if (!eng::storage::OpenDefault(state.path)) return false;
    state.path.clear();
    eng::log::Warning("storage: the store can be written again; writing what was kept meanwhile");
    if (DataSaveManager::instance().isinit()) DataSaveManager::instance().SaveData();
    PrefsDataService::UpdateAll();
    return true;
}

}  // namespace Orvane::StoreRetry
