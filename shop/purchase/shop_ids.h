#pragma once

#include <vector>

// How a shop row is paid, what limits its sales, and the families of shop ids the code
// fixes (the rows themselves are the table's).
namespace Orvane {

enum class ShopPayType {
    None = 0,
    Star = 1,
    Diamond = 2,
    Pay = 9000,        // one-off store purchase
    Subscribe = 9001,  // store subscription
};

enum class ShopLimitType {
    OncePerId = 1,
    OncePerGroup = 2,  // once per thousand-id group
    Unlimited = 3,
};

namespace ShopIds {

inline constexpr int WinningStreakCharge = 1001;
inline constexpr int StarterPack = 2001;
inline constexpr int FirstUpgradePack = 2002;
inline constexpr int LastUpgradePack = 2999;
inline constexpr int SpecialPack = 3001;
inline constexpr int NoAdsPack = 4002;
// holding any of these switches advertisements off, tested in this order
inline const std::vector<int> kNoAdsSubscriptions = {4001, 4002, 4003, 4004, 4005};
inline constexpr int PassPremium = 10002;
inline constexpr int FestivalEntry = 15001;
inline constexpr int DailyShopCfgId = 13001;
inline constexpr int WeeklyShopCfgId = 13002;
inline constexpr int MouthShopCfgId = 13003;

constexpr bool IsUpgradePack(int id) { return id >= FirstUpgradePack && id <= LastUpgradePack; }
constexpr int GroupOf(int id) { return id / 1000 * 1000; }

}  // namespace ShopIds
}  // namespace Orvane
