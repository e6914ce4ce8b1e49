#include "app/desktop/shipped_level.h"

#include <utility>

#include "data/config/global_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/startup/startup_seams.h"

namespace desktop {

bool IsShippedLevel(int id) {
    for (const auto* row : Orvane::GlobalConfig::LevelCfgs()) {
        if (row != nullptr && row->id == id) return true;
    }
    return false;
}

void StartOnShippedLevel(int id, std::function<void()> missing) {
    auto& seams = Orvane::Seams();
    seams.LevelStart = [start = std::move(seams.LevelStart), id, missing = std::move(missing)](bool retryOrNext) {
        if (!IsShippedLevel(id)) {
            if (missing) missing();
            return;
        }
        if (auto* player = DataSaveManager::instance().GetData<PlayerSaveData>()) player->level = id;
        if (start) start(retryOrNext);
    };
    // a player past the home-building unlock level would start in the lobby: the level asked
    // for is played all the same, and its game page reports the start-up's end
    seams.OpenLobby = [](const std::function<void()>&) { Orvane::Seams().LevelStart(false); };
}

void StartAsPlayerAt(int level) {
    auto& seams = Orvane::Seams();
    // the records are in by the time the remote config is applied, and the first page not chosen yet
    seams.ReceiveTesk = [apply = std::move(seams.ReceiveTesk), level] {
        if (apply) apply();
        if (auto* player = DataSaveManager::instance().GetData<PlayerSaveData>()) player->level = level;
    };
}

}  // namespace desktop
