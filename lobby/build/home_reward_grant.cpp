/*
 * Connects the home reward interface to the shop: ShopRewardGrant passes a claim on to
 * RewardHelper, reordering the arguments, and callers see only HomeRewardGrant.
 */
#include "lobby/build/home_reward_grant.h"

#include <utility>

#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

class ShopRewardGrant final : public HomeRewardGrant {
public:
    void OnReward(const std::vector<RewardInfo>& rewards, int boxId, const std::string& scene,
                  std::function<void()> onClose) override {
        RewardHelper::OnReward(rewards, nullptr, std::move(onClose), boxId, scene);
    }
};

}  // namespace

std::shared_ptr<HomeRewardGrant> MakeShopRewardGrant() {
    return std::make_shared<ShopRewardGrant>();
}

}  // namespace Orvane
