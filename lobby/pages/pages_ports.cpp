/*
 * Puts each reward into the inventory with an item add of its own, passing the scene along.
 */
#include "lobby/pages/pages_ports.h"

#include "data/items/item_controller.h"

namespace Orvane {

void PagesRewardGrant::Grant(const std::vector<RewardInfo>& rewards, const std::string& scene) {
    for (const RewardInfo& reward : rewards) ItemController::instance().AddItem(reward.id, reward.count, scene);
}

}  // namespace Orvane
