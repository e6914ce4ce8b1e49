/*
 * Finds what a shop row costs, as a number or as display text, and scales the number inside such a
 * text. Both lookups match the row's IAPId against the store's product list first and fall back to
 * the table's Price.
 */
#include <regex>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "engine/core/number.h"
#include "framework/core/quenra_logger.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {
namespace {

using Quenra::Utils::QuenraLogger;

const std::regex& PriceNumber() {
    static const std::regex pattern(R"(\d+(\.\d+)?)");
    return pattern;
}

}  // namespace

const ShopPayItem* ShopController::StoreEntry(const std::string& iapId) const {
    for (const auto& item : shopPayList) {
        if (item.product == iapId) return &item;
    }
    return nullptr;
}

float ShopController::GetPrice(const GameConfig::Game_ShopCfg& cfg) const {
    // The store's amount is in millionths, so 4490000 becomes 4.49.
    if (const ShopPayItem* item = StoreEntry(cfg.IAPId))
        return static_cast<float>(static_cast<double>(item->priceAmountMicros) / 1000000.0);
    return cfg.Price;
}

std::string ShopController::GetFromPrice(int id) const {
    auto& table = GameConfig::ConfigData::game_shop;
    const GameConfig::Game_ShopCfg* cfg = table ? table->GetById(id) : nullptr;
    if (cfg == nullptr) return {};
    if (const ShopPayItem* item = StoreEntry(cfg->IAPId)) {
        QuenraLogger::Log(fmt::format("找到物品价格：id:{0}", id) + "物品product" + item->product + "cfg.IAPId" +
                          cfg->IAPId + "[GetFromPrice]1-" + item->product);
        return item->formPrice;
    }
    QuenraLogger::Log(fmt::format("没找到物品价格：id:{0}", id) + "cfg.IAPId" + cfg->IAPId);
    // The shortest form drops trailing zeros: 5.0 shows as "$5" and 4.99 as "$4.99".
    return "$" + eng::number::FormatShortest(cfg->Price);
}

std::string ShopController::GetPriceFormat(const std::string& ori, float ratio) {
    std::smatch match;
    // A text without digits, such as "free" or an empty one, comes back unchanged.
    if (!std::regex_search(ori, match, PriceNumber())) return ori;
    QuenraLogger::Log("提取到的数字：" + match.str());
    const double value = eng::number::ParseDouble(match.str()).value_or(0.0);
    // Two decimals are kept even for whole results, so "5" at ratio 2 becomes "10.00".
    const std::string scaled = eng::number::FormatFixed(value * static_cast<double>(ratio), 2);
    return std::regex_replace(ori, PriceNumber(), scaled);
}

}  // namespace Orvane
