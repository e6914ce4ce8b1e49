#include "data/homebuild/home_build_save_link.h"

#include <vector>

#include "data/config/build_cfg_reader.h"
#include "data/save/data_save_manager.h"
#include "data/save/shop_home_records.h"

namespace GameConfig {

void InstallHomeBuildSaveLink() {
    Game_BuildCfgReader::SetTimeLimitUnlockSeqSource([]() -> std::vector<int> {
        // a record of another type under the name counts as none
        auto* record = dynamic_cast<::BuildHomeData*>(
            DataSaveManager::instance().GetData(DataSaveManager::BuildHomeData));
        return record ? record->timeLimitBuildUnlockSeq : std::vector<int>{};
    });
}

}  // namespace GameConfig
