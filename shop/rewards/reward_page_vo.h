#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/reward_info.h"

namespace Orvane {

// Payload of "UIRewardPage": what was granted, the chest to open, and what runs when the
// page shows and after it closed.
struct UIRewardPageVo {
    std::vector<RewardInfo> infos;
    int boxId = 0;  // Game_RewardBoxCfg id of the chest
    std::function<void()> openCB;
    std::function<void()> closeCB;
    std::string descVal;  // empty: no description
};

}  // namespace Orvane
