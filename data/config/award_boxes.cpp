#include "data/config/award_boxes.h"

#include <map>
#include <memory>

#include "data/config/config_data.h"
#include "data/config/level_rows.h"
#include "framework/ui/ui_utils.h"

namespace GameConfig {

void InstallAwardBoxes() {
    // the answer is a pointer that callers hold while the sprite loads: one entry per row, kept
    auto boxes = std::make_shared<std::map<int, Orvane::Utils::AwardBoxSprites>>();
    Orvane::Utils::SetAwardBoxLookup([boxes](int boxId) -> const Orvane::Utils::AwardBoxSprites* {
        auto& table = ConfigData::game_rewardbox;
        const Game_RewardBoxCfg* row = table ? table->GetById(boxId, false) : nullptr;
        if (row == nullptr) return nullptr;
        auto& entry = (*boxes)[boxId];
        entry.BoxOpen = row->BoxOpen;
        entry.BoxClose = row->BoxClose;
        return &entry;
    });
}

}  // namespace GameConfig
