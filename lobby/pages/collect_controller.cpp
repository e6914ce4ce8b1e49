/*
 * Keeps the list of won level ids in the player record and lays the configured levels out as album
 * rows. A new unlock is appended and then published with its id, so listeners already see it
 * recorded. Counts and rows are computed afresh from the record and the level table at each call.
 */
#include "lobby/pages/collect_controller.h"

#include <algorithm>
#include <any>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {

// Before Init the record is fetched from the save manager at each call.
PlayerSaveData& CollectController::Player() const {
    if (playerSaveData != nullptr) return *playerSaveData;
    return *DataSaveManager::instance().GetData<PlayerSaveData>();
}

void CollectController::Init() { playerSaveData = DataSaveManager::instance().GetData<PlayerSaveData>(); }

bool CollectController::IsUnlock(int id) const {
    const auto& list = Player().collectUnlockList;
    return std::find(list.begin(), list.end(), id) != list.end();
}

void CollectController::SetUnlock(int id) {
    // A repeated win neither adds a duplicate nor publishes again.
    if (IsUnlock(id)) return;
    Player().collectUnlockList.push_back(id);
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Collect_SetUnlock, std::any(id));
}

int CollectController::GetCurrentUnlockNum() const { return static_cast<int>(Player().collectUnlockList.size()); }

int CollectController::GetMaxNum() const { return static_cast<int>(GlobalConfig::LevelCfgs().size()); }

int CollectController::GetShownUnlockNum() const {
    int n = 0;
    for (const auto* row : GlobalConfig::LevelCfgs())
        if (row != nullptr && IsUnlock(row->id)) ++n;
    return n;
}

std::vector<CollectItemData> CollectController::Rows() {
    std::vector<CollectItemData> rows;
    const auto& levels = GlobalConfig::LevelCfgs();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i % 2 == 0) {
            rows.emplace_back();
            rows.back().Index = static_cast<int>(rows.size()) - 1;
        }
        // Levels 1, 2, 3 give {1, 2} and {3, 0}; a null level also leaves 0 in its slot.
        rows.back().Ids[i % 2] = levels[i] != nullptr ? levels[i]->id : 0;
    }
    return rows;
}

}  // namespace Orvane
