#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/config/seasonal_event_rows.h"
#include "data/config/shop_rows.h"
#include "framework/core/reward_info.h"
#include "lobby/home/lobby_ports.h"

// What home building asks of the shop and the seasonal events, which land after it. The
// bodies are what the game does until they land.
namespace Orvane {

struct HomeRewardGrant {
    virtual ~HomeRewardGrant() = default;
    // Grants the rewards and shows them; `onClose` runs when the reward page closes. Until
    // the shop's reward pages land the items go straight into the inventory, and the
    // "page" closes at once.
    virtual void OnReward(const std::vector<RewardInfo>& rewards, int boxId, const std::string& scene,
                          std::function<void()> onClose);
};

struct HomeEventWindows {
    virtual ~HomeEventWindows() = default;
    virtual bool IsEasterInActTime() const { return false; }
    virtual bool IsEasterEntranceShown() const { return false; }
    virtual bool IsFestivalInLimitTime(int /*group*/) const { return false; }
    // The rewards of a festival shop row, as the festival hands them out.
    virtual std::vector<RewardInfo> FestivalRewards(const GameConfig::Game_FestivalShopCfg& /*row*/) const {
        return {};
    }
    // Grants festival pack rewards and queues their page (the festival shop's own path).
    virtual void GrantFestivalPack(const std::vector<RewardInfo>& /*rewards*/, int /*shopId*/, int /*boxId*/) {}
    // The festival row an unfinished order of `shopRow` paid for: the pending row when that
    // shop row sells it, else the only row it sells; none when that does not tell.
    virtual const GameConfig::Game_FestivalShopCfg* FestivalPackForOrder(const GameConfig::Game_ShopCfg& shopRow,
                                                                         int pendingId);
};

}  // namespace Orvane
