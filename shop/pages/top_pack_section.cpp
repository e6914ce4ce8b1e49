/*
 * Fills the shop's top section with the starter or upgrade packs. RefreshUI asks ShopController
 * for the rows, pairs each with the scene and gives the list to the carousel, whose cells draw one
 * row each through Refresh. While enabled, the section also listens for purchases and asks for the
 * rows again after each one.
 */
#include <string>
#include <vector>

#include "engine/core/cs_format.h"
#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/reward_info.h"
#include "framework/lang/language_manager.h"
#include "puzzle/level/level_controller.h"
#include "shop/pages/card_helpers.h"
#include "shop/pages/shop_part_items.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_ids.h"
#include "shop/rewards/reward_item.h"

namespace Orvane {

void ShopPartItem_TopPack::SetData(const std::vector<int>& configIds, eng::GameObject* parentObj,
                                   const std::string& sceneVal) {
    // The base call has to come first: it takes the scene, which RefreshUI puts into each item.
    ShopPartItem::SetData(configIds, parentObj, sceneVal);
    RefreshUI();
}

void ShopPartItem_TopPack::OnEnable() {
    PubSubManager::instance().Register(GameGlobalEventConfig::Shop_BuyCharge, *this,
                                       PlainHandler(this, &ShopPartItem_TopPack::RefreshUI));
}

void ShopPartItem_TopPack::OnDisable() {
    // At shutdown the bus may be gone before the section is disabled, hence the check.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void ShopPartItem_TopPack::RefreshUI() {
    const auto& rows = ShopController::instance().GetStarterOrUpgradeShopCfgs();
    if (rows.empty()) {
        // This path does not touch the carousel, which keeps the items it had.
        ParentHandle(false, true);
        return;
    }
    std::vector<TopPackData> items;
    // An item holds a pointer to the config row, not a copy, so the rows must outlive the
    // carousel's items.
    for (const auto* row : rows) items.push_back(TopPackData{row, scene});
    if (auto* c = carousel.Get()) c->SetData(std::move(items), true);
}

void ShopPartItem_TopPack::SetExScrollRect(eng::ui::ScrollRect* scrollRect) {
    if (auto* c = carousel.Get()) c->SetOuterScroll(scrollRect);
}

// A cell can go from one row to another, so spare reward widgets are hidden and the grey effect
// and canBuy are reset before the level check.
void TopPackCarouselCell::Refresh(const TopPackData& data) {
    const auto* row = data.gameShopCfg;
    if (row == nullptr) return;
    // one reward widget per reward, made from the clone when the cell has fewer
    if (eng::GameObject* container = rewardContainer.Get(); container != nullptr && rewardClone) {
        // Types and amounts are parallel lists and the shorter one sets the limit: 3 types with 2
        // amounts show 2 rewards.
        const std::size_t n = std::min(row->RewardType.size(), row->RewardAmount.size());
        for (std::size_t i = 0; i < n; ++i) {
            eng::GameObject* cell = nullptr;
            if (static_cast<int>(i) < container->ChildCount()) {
                cell = container->GetChild(static_cast<int>(i));
            } else {
                cell = eng::Instantiate(*rewardClone.Get(), container);
            }
            cell->SetActive(true);
            if (auto* item = cell->GetComponent<RewardSmallItem>()) {
                item->Init(RewardInfo{row->RewardType[i], row->RewardAmount[i], 0});
            }
        }
        // Widgets left over from a longer row are hidden, not destroyed, so a later row can use
        // them again. With 3 widgets and 1 reward, widgets 1 and 2 go dark.
        for (int i = static_cast<int>(n); i < container->ChildCount(); ++i) container->GetChild(i)->SetActive(false);
    }
    if (auto* t = title.Get()) t->SetText(shop_cards::NameText(*row));
    // Ids from 2020 up never count as level packs, and neither does the starter pack.
    const bool levelPack = row->id != ShopIds::StarterPack && row->id < 2020;
    if (auto* go = tipsTran.Get()) go->SetActive(levelPack);
    if (auto* grey = btnGreyEffect.Get()) grey->SetGrey(false);
    canBuy = true;
    if (levelPack) {
        // The unlock level itself is enough: with UnlockLevel 20, level 19 greys the button and
        // blocks buying, level 20 does not.
        if (LevelController::instance().LevelId() < row->UnlockLevel) {
            if (auto* grey = btnGreyEffect.Get()) grey->SetGrey(true);
            if (auto* t = tipsText.Get()) t->SetText(eng::CsFormat(LanguageManager::GetLanguageTxt(5021), row->UnlockLevel));
            canBuy = false;
        } else if (auto* t = tipsText.Get()) {
            t->SetText(LanguageManager::GetLanguageTxt(7026));
        }
    }
    if (auto* buy = packBuy.Get()) {
        buy->SetData(row, data.scene);
        buy->buyFailTipsLanguageId = 303;
        buy->canBuy = canBuy;
    }
    // Level packs use the second background and the rest the first; if bgSps is too short, the
    // image stays as it is.
    const std::size_t sp = levelPack ? 1 : 0;
    if (auto* img = bgImg.Get(); img != nullptr && sp < bgSps.size()) img->SetSpriteName(bgSps[sp]);
}

}  // namespace Orvane
