#pragma once

namespace Orvane {

// One reward: an item id, its count (minutes for an endless item) and the
// item's type, as every feature passes rewards around.
struct RewardInfo {
    int id = 0;
    int count = 0;
    int itemType = 0;

    friend bool operator==(const RewardInfo&, const RewardInfo&) = default;
};

}  // namespace Orvane
