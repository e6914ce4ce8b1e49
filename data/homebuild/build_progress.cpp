#include "data/homebuild/build_progress.h"

#include "data/config/build_cfg_reader.h"
#include "data/config/config_data.h"
#include "framework/core/quenra_logger.h"

float GetProgress(const BuildHomeDataProess& proess, GameConfig::BuildType type) {
    const auto& table = GameConfig::ConfigData::game_build;
    if (!table) {
        Quenra::Utils::QuenraLogger::LogError("home progress asked before the home-building table arrived");
        return 0.0f;
    }
    int steps = table->GetMaxLevelByGroup(proess.Group, type);
    if (steps == 0) steps = 1;
    return static_cast<float>(proess.BuildId) / static_cast<float>(steps);
}
