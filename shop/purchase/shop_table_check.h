#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/config/shop_rows.h"
#include "framework/core/reward_info.h"

namespace Orvane {

// What the shop table's load check found; each finding is logged as it is made.
struct ShopTableReport {
    // rows whose reward or first-purchase ids and counts differ in length
    std::vector<int> unpairedRewards;
    // subscription rows whose length does not read as a positive number of seconds: never offered
    std::vector<int> badLifeTime;
    // store product ids that more than one row names, with those rows
    std::vector<std::pair<std::string, std::vector<int>>> sharedProductIds;

    bool Clean() const { return unpairedRewards.empty() && badLifeTime.empty() && sharedProductIds.empty(); }
};

ShopTableReport CheckShopTable(const std::vector<GameConfig::Game_ShopCfg*>& rows);

// A subscription's length: decimal seconds as a 64-bit integer, blanks around allowed.
std::optional<std::int64_t> ParseLifeTime(const std::string& text);

// The row's rewards for `buyNum` units, in table order. Ids and counts that fail to pair
// grant nothing (the row is logged) rather than something made up.
std::vector<RewardInfo> RowRewards(const GameConfig::Game_ShopCfg& row, int buyNum);
// The first-purchase bonus, counts not multiplied; empty when the row pays none or its
// lists fail to pair (logged).
std::vector<RewardInfo> RowFirstRewards(const GameConfig::Game_ShopCfg& row);

}  // namespace Orvane
