/*
 * Copies the arrived remote settings from TeskConfig into GlobalConfig, the shared state the rest
 * of the game reads. The switches go first, then the three level tables are renumbered and sorted,
 * and last come the player's auto-rotate option and the tracked user property. The config tables
 * must be loaded before this runs, as a missing one just yields an empty level list.
 */
#include "data/startup/receive_tesk.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/config/tesk_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "engine/core/log.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

// Gives the table's rows (in file order) the remote ids when there is one per row; the
// list comes back sorted by id, ties in file order.
template <typename Row, typename Reader>
std::vector<Row*> Renumber(Reader* table, const std::vector<int>& ids, const std::string& prefix) {
    if (table == nullptr) return {};
    std::vector<Row*> rows = table->GetAllNoSort();
    if (!ids.empty() && rows.size() == ids.size()) {
        std::string text;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Writes into the table's own rows, so every holder of a row sees the new id. Ids {30,
            // 10, 20} on three rows give a list of the second, third and first row.
            rows[i]->id = ids[i];
            text += std::to_string(ids[i]) + ",";
        }
        QuenraLogger::Log(prefix + "使用远程关卡配置", text);
    } else {
        QuenraLogger::Log(prefix + "使用本地关卡配置");
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->id < b->id; });
    return rows;
}

}  // namespace

void ReceiveTesk::Apply() {
    const TeskConfigData& data = TeskConfig::data();
    GlobalConfig::isGM() = data.GM == 1;
    GlobalConfig::isLog() = data.TLS == 1;
    // Set before the renumbering, whose log lines depend on this switch.
    eng::log::SetEnabled(GlobalConfig::isLog());

    using namespace GameConfig;
    GlobalConfig::LevelCfgs() = Renumber<Game_LevelCfg>(ConfigData::game_level.get(), data.LEVEL_IDS, "");
    GlobalConfig::BuildLevelCfgs() =
        Renumber<Game_BuildLevelCfg>(ConfigData::game_buildlevel.get(), data.BUILDLEVEL_IDS, "家装");
    GlobalConfig::EasterLevelCfgs() =
        Renumber<Game_EasterLevelCfg>(ConfigData::game_easterlevel.get(), data.EASTERLEVEL_IDS, "复活节");

    GlobalConfig::IsAutoRotate() = DataSaveManager::instance().GetData<PlayerSaveData>()->openAutoRotate;
    GameTrackEvent::OnUserEventSetOnce(
        TrackProperties{{GameTrackEventConfig::account_gm, GlobalConfig::isGM()}});
}

}  // namespace Orvane
