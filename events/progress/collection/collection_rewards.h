#pragma once

#include <string_view>
#include <vector>

#include "framework/core/reward_info.h"

namespace Orvane {

// The rewards of one box in a theme's reward text '#label|item,count|item,count#label|...':
// the part after the box's '#' (box 0 after the first), its label dropped. A piece that is
// not two decimal integers is skipped; a box the text does not reach has no rewards.
std::vector<RewardInfo> ParseCollectionBoxRewards(std::string_view text, int boxIndex);

}  // namespace Orvane
