/*
 * Decides which starter and upgrade packs can be offered and when. UpdateUpgradeShops fills
 * upgradeShopCfgs with the upgrade rows that can be bought, and its first element is the pack on
 * offer. Buying that pack removes it from the list and starts a wait until the next local
 * midnight. The wait and the end of the starter window are timestamps in the save record, and both
 * are judged with EventCalendar::IsDue.
 */
#include <algorithm>

#include "data/config/config_data.h"
#include "data/startup/system_unlock.h"
#include "framework/time/event_calendar.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_ids.h"

// The starter pack's rolling window and the upgrade packs offered one at a time.
namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::EventPeriod;

const GameConfig::Game_ShopCfg* StarterRow() {
    auto& table = GameConfig::ConfigData::game_shop;
    return table ? table->GetById(ShopIds::StarterPack) : nullptr;
}

}  // namespace

bool ShopController::IsShowStarterGiftPack() {
    const auto* row = StarterRow();
    return row != nullptr && CheckCanBuy(*row) && SystemUnlock::IsSystemUnlock(SystemUnlockType::GiftPackStarter);
}

std::int64_t ShopController::GetStarterGiftPackEndTimeStamp() {
    // the window restarts whenever it is read after its end, or after a clock ran ahead of it
    if (EventCalendar::IsDue(Record().starterGiftPackEndTimeStamp, EventPeriod::Span(kStarterWindowSeconds),
                             EventCalendar::Now()))
        ResetStarterGiftPackEndTimeStamp();
    return Record().starterGiftPackEndTimeStamp;
}

void ShopController::ResetStarterGiftPackEndTimeStamp() {
    Record().starterGiftPackEndTimeStamp = EventCalendar::Now() + kStarterWindowSeconds;
    Record().SaveData();
}

// The order of GetAll becomes the order of the offers. The list is cleared before the table is
// tested, so a missing table leaves no offers instead of old ones.
void ShopController::UpdateUpgradeShops() {
    upgradeShopCfgs.clear();
    auto& table = GameConfig::ConfigData::game_shop;
    if (!table) return;
    for (const auto* row : table->GetAll()) {
        if (ShopIds::IsUpgradePack(row->id) && CheckCanBuy(*row)) upgradeShopCfgs.push_back(row);
    }
}

// Stages count from 0 over the packs still in the list, and a stage outside it gives null. With
// 2003 and 2004 left, stage 0 is 2003 and stage 2 is null.
const GameConfig::Game_ShopCfg* ShopController::GetUpgradeShopCfg(int stage) const {
    if (stage < 0 || stage >= static_cast<int>(upgradeShopCfgs.size())) return nullptr;
    return upgradeShopCfgs[static_cast<std::size_t>(stage)];
}

void ShopController::OnUpgradeGiftPackPurchase(const GameConfig::Game_ShopCfg& shopCfg) {
    // This has to come before the erase, which would move the next pack into slot 0. Buying a pack
    // further back shortens the list without starting a wait.
    if (const auto* onOffer = GetUpgradeShopCfg(0); onOffer != nullptr && onOffer->id == shopCfg.id)
        SetUpgradeGiftPackLastTimeStamp();
    const auto it = std::find_if(upgradeShopCfgs.begin(), upgradeShopCfgs.end(),
                                 [&shopCfg](const auto* row) { return row->id == shopCfg.id; });
    if (it != upgradeShopCfgs.end()) upgradeShopCfgs.erase(it);
}

void ShopController::SetUpgradeGiftPackLastTimeStamp() {
    Record().lastUpgradeGiftPackBtnTimeStamp = EventCalendar::NextLocalMidnight(EventCalendar::Now());
    Record().SaveData();
}

bool ShopController::IsShowUpgradeGiftPack() {
    // The unlock is tested again here because a locked starter pack also makes
    // IsShowStarterGiftPack false.
    if (IsShowStarterGiftPack() || !SystemUnlock::IsSystemUnlock(SystemUnlockType::GiftPackStarter)) return false;
    // the wait lasts until the next midnight; one written by a clock that ran ahead is over
    const bool waited = EventCalendar::IsDue(Record().lastUpgradeGiftPackBtnTimeStamp, EventPeriod::Daily(),
                                             EventCalendar::Now());
    return waited && !upgradeShopCfgs.empty();
}

// The result refers to a member that the next call clears and refills, so copy it to keep it.
const std::vector<const GameConfig::Game_ShopCfg*>& ShopController::GetStarterOrUpgradeShopCfgs() {
    tempSuShopCfgs.clear();
    if (const auto* starter = StarterRow(); starter != nullptr && CheckCanBuy(*starter))
        tempSuShopCfgs.push_back(starter);
    for (const auto* row : upgradeShopCfgs) {
        if (tempSuShopCfgs.size() >= 2) break;
        tempSuShopCfgs.push_back(row);
    }
    return tempSuShopCfgs;
}

}  // namespace Orvane
