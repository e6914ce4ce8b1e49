#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/reward_info.h"
#include "puzzle/state/puzzle_ports.h"

namespace Orvane {

// The reward page, as the tutorial hands out its gifts, in `PuzzlePorts`: grants the rewards,
// shows them in the box `boxId`, runs `openCB` once the page is up and `closeCB` when it closes.
// Without the page the gift goes straight into the inventory and counts as shown and closed.
struct GuideRewardPage {
    virtual ~GuideRewardPage() = default;
    virtual void OnReward(const std::vector<RewardInfo>& rewards, std::function<void()> openCB,
                          std::function<void()> closeCB, int boxId, const std::string& scene);
};

}  // namespace Orvane
