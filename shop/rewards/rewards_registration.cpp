/*
 * Ties six component classes to string names in the engine's registry, which is how a template can
 * refer to them by name; it has to run before a template that uses one of them is instantiated.
 */
#include "shop/rewards/rewards_registration.h"

#include "engine/scene/component_registry.h"
#include "shop/rewards/reward_item.h"
#include "shop/rewards/special_reward_pages.h"
#include "shop/rewards/ui_reward_page.h"

namespace Orvane {

void RegisterRewardComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<UIRewardPage>("UIRewardPage");
    ComponentRegistry::Register<RewardItem>("RewardItem");
    ComponentRegistry::Register<RewardSmallItem>("RewardSmallItem");
    ComponentRegistry::Register<UIRewardSkinPage>("UIRewardSkinPage");
    ComponentRegistry::Register<UIRewardSwitchAdCardPage>("UIRewardSwitchAdCardPage");
    ComponentRegistry::Register<UIRewardUnlockGetPage>("UIRewardUnlockGetPage");
}

}  // namespace Orvane
