#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/config/shop_rows.h"
#include "engine/core/locator.h"
#include "framework/core/reward_info.h"

// What the shop's sections, the gift-pack strip and the offer pages ask of the events above
// the shop. Each port's own bodies answer "closed, nothing to sell", so the shop runs whole
// before the feature lands; the feature installs its port when it registers:
//
//   ShopPorts::Install<ShopPassQueries>(std::make_shared<LivePassSales>());
namespace Orvane {

using ShopPorts = eng::Locator<struct ShopLayer>;

// The season pass as the shop sells it.
struct ShopPassQueries {
    virtual ~ShopPassQueries() = default;
    // The pass card is offered while neither pass is bought.
    virtual bool IsHasNotBuyPass() const { return false; }
    // A pass product (10001 to 10003), whose rewards the pass itself gives.
    virtual bool IsPassShopId(int /*shopId*/) const { return false; }
    virtual std::vector<RewardInfo> GetRewardInfoByCfg(const GameConfig::Game_ShopCfg& /*row*/) const { return {}; }
    // Records a pass product bought from a shop card.
    virtual void CheckBuyPass(const GameConfig::Game_ShopCfg& /*row*/) {}
};

// The festival as the shop's entry and the short strip's card show it.
struct ShopFestivalQueries {
    virtual ~ShopFestivalQueries() = default;
    // Whether the entry and the card are shown at all.
    virtual bool IsShow() { return false; }
    // The festival window is open (the card shows its artwork and countdown).
    virtual bool IsOpen() const { return false; }
    virtual bool isInActTime() const { return false; }
    // 1 Christmas, 2 Valentine.
    virtual int festivalType() const { return 0; }
    virtual std::int64_t endTimeStamp() const { return 0; }
    // The analytics scene of the festival page's next opening; "" clears it.
    virtual void SetTempSceneVal(const std::string& /*scene*/) {}
    virtual void FestivalTaEvent(const std::string& /*path*/) {}
};

}  // namespace Orvane
