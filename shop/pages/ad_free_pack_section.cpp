/*
 * Fills the shop section that sells the ad-free packs and keeps it in step with purchases,
 * language and scene value. SetData runs the base set-up, subscribes to the purchase event, hands
 * each card its shop row, then writes the texts and sets the status. Later purchases call
 * UpdateStatus alone, and a language change calls FillTexts alone, so neither rebuilds the cards.
 */
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "shop/pages/card_helpers.h"
#include "shop/pages/shop_part_items.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {

void ShopPartItem_ADFreePack::SetData(const std::vector<int>& configIds, eng::GameObject* parentObj,
                                      const std::string& sceneVal) {
    ShopPartItem::SetData(configIds, parentObj, sceneVal);
    // from now on, enabled or not: a lapsed subscription brings the section back while the tab is away
    PubSubManager::instance().Register(GameGlobalEventConfig::Shop_BuyCharge, *this,
                                       PlainHandler(this, &ShopPartItem_ADFreePack::UpdateStatus));
    for (auto& entry : goods) {
        const GameConfig::Game_ShopCfg* row = nullptr;
        // Cards and rows are paired by id, not by position. A card whose id has no row is skipped
        // and keeps what it showed.
        for (const auto* cfg : cfgs) {
            if (cfg->id == entry.id) {
                row = cfg;
                break;
            }
        }
        if (row == nullptr) continue;
        if (row->id == 4003) {
            eng::GameObject* holder = rewardFor.Get();
            // The shorter list sets the limit, so each reward read has an amount. The loop starts
            // at 1 and makes no copy for the first reward: 3 types with 3 amounts give 2 copies.
            const std::size_t n = std::min(row->RewardType.size(), row->RewardAmount.size());
            for (std::size_t i = 1; holder != nullptr && rewardClone && i < n; ++i) {
                eng::GameObject* copy = eng::Instantiate(*rewardClone.Get(), holder);
                copy->SetActive(true);
                shop_cards::SetItemIcon(copy->GetComponentInChildren<eng::ui::Image>(true), row->RewardType[i]);
                if (auto* label = shop_cards::FirstLabel(copy)) label->SetText("x" + std::to_string(row->RewardAmount[i]));
            }
        }
        if (auto* prop = entry.prop.Get()) prop->SetData(row, scene);
    }
    FillTexts();
    UpdateStatus();
}

void ShopPartItem_ADFreePack::FillTexts() {
    for (auto& entry : goods) {
        eng::GameObject* cur = entry.cur.Get();
        const GameConfig::Game_ShopCfg* row = nullptr;
        for (const auto* cfg : cfgs) {
            if (cfg->id == entry.id) row = cfg;
        }
        if (cur == nullptr || row == nullptr) continue;
        // Row 4003 has its label under a different path from the other cards, so it needs its own
        // branch.
        if (row->id == 4003) {
            shop_cards::SetText(cur, "icon/iconR/Text", LanguageManager::GetLanguageTxt(7028));
        } else {
            // Only 4001 takes text 7027; the other rows share 7028.
            shop_cards::SetText(cur, "iconR/Text", LanguageManager::GetLanguageTxt(row->id == 4001 ? 7027 : 7028));
        }
        shop_cards::SetText(cur, "Txt_info", shop_cards::NameText(*row));
        shop_cards::SetText(cur, "AdTips", LanguageManager::GetLanguageTxt(2014));
    }
}

// Reads the ad state anew on each call, so the handler needs nothing from the event.
void ShopPartItem_ADFreePack::UpdateStatus() { ParentHandle(!ShopController::instance().IsNotAD(), true); }

void ShopPartItem_ADFreePack::UpdateLanguage() { FillTexts(); }

void ShopPartItem_ADFreePack::UpdateShopPartScene(const std::string& sceneVal) {
    // An empty value keeps the scene set earlier.
    if (sceneVal.empty()) return;
    Quenra::Utils::QuenraLogger::Log("更新场景值 AdFree: " + sceneVal);
    scene = sceneVal;
    for (auto& entry : goods) {
        // The cards got their scene in SetData, so a later change has to be passed on to each of
        // them.
        if (auto* prop = entry.prop.Get()) prop->tempScene = sceneVal;
    }
}

}  // namespace Orvane
