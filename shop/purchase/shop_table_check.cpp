/*
 * Checks the shop table for rows that cannot be granted or sold properly, and turns a row's id and
 * count lists into rewards. CheckShopTable only reports and logs; it changes no row, so RowRewards
 * and RowFirstRewards test the pairing again when they are called and grant nothing if it fails.
 */
#include "shop/purchase/shop_table_check.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/number.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "shop/purchase/shop_ids.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

constexpr std::string_view kTag = "ShopController";

bool PaysFirstBonus(const GameConfig::Game_ShopCfg& row) {
    // The first id alone decides: {1} pays a bonus, {0} and an empty list pay none. The empty test
    // must come first, as it guards the index.
    return !row.FirstRewardType.empty() && row.FirstRewardType[0] > 0;
}

// a bonus that pays nothing needs no counts
bool Paired(const GameConfig::Game_ShopCfg& row) {
    return row.RewardType.size() == row.RewardAmount.size() &&
           (!PaysFirstBonus(row) || row.FirstRewardType.size() == row.FirstRewardAmount.size());
}

std::vector<RewardInfo> Pair(const GameConfig::Game_ShopCfg& row, const std::vector<int>& ids,
                             const std::vector<int>& counts, std::string_view what) {
    // No value means the lists did not pair. The row is then logged and an empty list returned, so
    // callers need no error path.
    auto infos = Utils::GetRewardInfo(ids, counts);
    if (!infos) {
        QuenraLogger::LogError(kTag, fmt::format("shop row {0}: {1} lists {2} ids and {3} counts; nothing granted",
                                                 row.id, what, ids.size(), counts.size()));
        return {};
    }
    return *infos;
}

}  // namespace

// Tells only whether the text reads as a 64-bit number; the sign is left to the caller, and
// CheckShopTable turns down 0 and less.
std::optional<std::int64_t> ParseLifeTime(const std::string& text) {
    return eng::number::ParseInt64(text, eng::number::Blanks::Allow);
}

ShopTableReport CheckShopTable(const std::vector<GameConfig::Game_ShopCfg*>& rows) {
    ShopTableReport report;
    std::map<std::string, std::vector<int>> byProduct;
    for (const auto* row : rows) {
        if (!Paired(*row)) {
            report.unpairedRewards.push_back(row->id);
            QuenraLogger::LogError(kTag, fmt::format("shop row {0}: reward ids and counts do not pair", row->id));
        }
        if (row->PayType == static_cast<int>(ShopPayType::Subscribe)) {
            const auto life = ParseLifeTime(row->LifeTime);
            if (!life || *life <= 0) {
                report.badLifeTime.push_back(row->id);
                QuenraLogger::LogError(kTag, fmt::format("shop row {0}: subscription length \"{1}\" is no number of "
                                                         "seconds; the row is not offered",
                                                         row->id, row->LifeTime));
            }
        }
        // Rows without a store id are left out, or they would all seem to share one product.
        if (!row->IAPId.empty()) byProduct[row->IAPId].push_back(row->id);
    }
    for (auto& [product, ids] : byProduct) {
        if (ids.size() < 2) continue;
        std::string list;
        // Builds the list for the log in table order, such as "3002, 16001".
        for (int id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
        QuenraLogger::LogWarning(kTag, fmt::format("store product {0} is named by shop rows {1}: a purchase of it "
                                                   "books the first",
                                                   product, list));
        report.sharedProductIds.emplace_back(product, ids);
    }
    return report;
}

std::vector<RewardInfo> RowRewards(const GameConfig::Game_ShopCfg& row, int buyNum) {
    auto infos = Pair(row, row.RewardType, row.RewardAmount, "rewards");
    // Two units of a 500 reward give 1000. With buyNum 0 the entries stay, each with a count of 0.
    for (auto& info : infos) info.count *= buyNum;
    return infos;
}

std::vector<RewardInfo> RowFirstRewards(const GameConfig::Game_ShopCfg& row) {
    // Asked before pairing, so a row that pays no bonus is not logged as an error for its missing
    // counts.
    if (!PaysFirstBonus(row)) return {};
    return Pair(row, row.FirstRewardType, row.FirstRewardAmount, "first-purchase rewards");
}

}  // namespace Orvane
