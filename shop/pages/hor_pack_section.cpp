/*
 * Shows a group of packs as a carousel that is offered whole or hidden whole. Setting the data and
 * each purchase event lead to the same refresh, which checks every row and then hands the carousel
 * one entry per row. Each carousel cell fills itself from its entry and reuses or clones reward
 * slots as the pack needs.
 */
#include <string>
#include <vector>

#include "data/config/config_data.h"
#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/lang/language_manager.h"
#include "shop/pages/card_helpers.h"
#include "shop/pages/shop_part_items.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {

void ShopPartItem_HorPack::SetData(const std::vector<int>& configIds, eng::GameObject* parentObj,
                                   const std::string& sceneVal) {
    // The base call comes first because the refresh reads Ids_, cfgs and scene.
    ShopPartItem::SetData(configIds, parentObj, sceneVal);
    RefreshUI();
}

void ShopPartItem_HorPack::OnEnable() {
    PubSubManager::instance().Register(GameGlobalEventConfig::Shop_BuyCharge, *this,
                                       PlainHandler(this, &ShopPartItem_HorPack::RefreshUI));
}

void ShopPartItem_HorPack::OnDisable() {
    // The bus may already be gone when this part is disabled, so its existence is checked before
    // it is used.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void ShopPartItem_HorPack::RefreshUI() {
    auto& shop = ShopController::instance();
    // Empty lists have to be refused here, because the loop below can only turn the flag off.
    bool offered = !Ids_.empty() && !cfgs.empty();
    for (const auto* row : cfgs) offered = offered && shop.CheckCanBuy(*row);
    if (!offered) {
        // the packs are offered all together or not at all
        ParentHandle(false, true);
        return;
    }
    std::vector<HorPackData> items;
    const auto& table = GameConfig::ConfigData::game_shop;
    for (std::size_t i = 0; i < Ids_.size(); ++i) {
        const auto* row = table ? table->GetById(Ids_[i], false) : nullptr;
        // The index is the position in Ids_, not in items. If the second of three ids has no row,
        // the entries carry 0 and 2, and the last pack keeps its own background.
        if (row != nullptr) items.push_back(HorPackData{row, scene, static_cast<int>(i)});
    }
    if (auto* c = carousel.Get()) c->SetData(std::move(items), true);
}

void ShopPartItem_HorPack::SetExScrollRect(eng::ui::ScrollRect* scrollRect) {
    if (auto* c = carousel.Get()) c->SetOuterScroll(scrollRect);
}

void HorPackCarouselCell::Refresh(const HorPackData& data) {
    const auto* row = data.gameShopCfg;
    if (row == nullptr) return;
    if (auto* buy = GetGameObject()->GetComponentInChildren<PurchaseProp>(true)) buy->SetData(row, data.scene);
    const auto at = static_cast<std::size_t>(data.index);
    if (auto* img = bg.Get(); img != nullptr && at < bgs.size()) img->SetSpriteName(bgs[at]);
    if (auto* t = discount.Get()) {
        t->SetText(row->Discount);
        // a pack without a discount shows no empty badge
        if (auto* badge = t->GetGameObject()->Parent()) badge->SetActive(!row->Discount.empty());
    }
    if (auto* t = title.Get()) t->SetText(shop_cards::NameText(*row));
    if (auto* t = txtinfo.Get()) t->SetText(LanguageManager::GetLanguageTxt(7026));
    eng::GameObject* root = rewardRoot.Get();
    // Child 0 is the template for extra slots, so a root without children can't be filled.
    if (root == nullptr || root->ChildCount() == 0) return;
    // A reward needs both a type and an amount. Three types with two amounts give two slots.
    const std::size_t n = std::min(row->RewardType.size(), row->RewardAmount.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int k = static_cast<int>(i);
        // Existing slots are used first. With two children and three rewards, k = 2 clones child 0
        // under the same root.
        eng::GameObject* cell = k < root->ChildCount() ? root->GetChild(k) : eng::Instantiate(*root->GetChild(0), root);
        cell->SetActive(true);
        shop_cards::SetItemIcon(cell->GetComponentInChildren<eng::ui::Image>(true), row->RewardType[i]);
        if (auto* label = shop_cards::FirstLabel(cell)) label->SetText("x" + std::to_string(row->RewardAmount[i]));
    }
    // a card reused for a pack with fewer rewards hides the extra slots
    for (int k = static_cast<int>(n); k < root->ChildCount(); ++k) root->GetChild(k)->SetActive(false);
}

}  // namespace Orvane
