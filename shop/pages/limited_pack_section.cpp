/*
 * Runs the limited packs' cards, each with its rewards, remaining count, countdown and buy button.
 * The section pairs cards with config rows by position and gives each card a one-based pack index,
 * which selects its title, background and scene. Purchases, language changes and expired
 * countdowns all end in the card's refresh, which reads the order count again and rebuilds what is
 * shown. Scene changes go to the cards separately and touch only their buy buttons.
 */
#include <any>
#include <string>
#include <vector>

#include "engine/core/cs_format.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/reward_info.h"
#include "framework/lang/language_manager.h"
#include "shop/pages/card_helpers.h"
#include "shop/pages/shop_part_items.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/reward_item.h"

namespace Orvane {

void LimitedPackCell::Init(const GameConfig::Game_ShopCfg* row, int index) {
    // Only the pointer is kept, so the row must outlive the cell's use of it.
    shopCfg = row;
    limitedPackIndex = index;
    UpdateRewardItems();
    // Scenes is read at index - 1, so the index is held to 1 to 3 before the button is set up.
    if (auto* buy = purchaseProp.Get(); buy != nullptr && index >= 1 && index <= 3) {
        buy->SetData(row, Scenes[index - 1]);
        // The button holds this callback, so it captures a weak handle and does nothing once the
        // cell is gone.
        auto self = eng::Weak<LimitedPackCell>(this);
        buy->successCB = [self](const GameConfig::Game_ShopCfg&) {
            if (self) self->RefreshUI();
        };
    }
    RefreshUI();
}

void LimitedPackCell::UpdateRewardItems() {
    eng::GameObject* root = rewardRoot.Get();
    if (shopCfg == nullptr || root == nullptr || !rewardTemplate) return;
    const std::size_t n = std::min(shopCfg->RewardType.size(), shopCfg->RewardAmount.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A slot is cloned when the list is too short or when its weak handle has gone empty.
        // Other slots are reused, so repeated calls don't pile up copies.
        if (i >= rewardItemList.size() || !rewardItemList[i]) {
            eng::GameObject* copy = eng::Instantiate(*rewardTemplate.Get(), root);
            if (i >= rewardItemList.size()) rewardItemList.emplace_back(copy);
            else rewardItemList[i] = copy;
        }
        eng::GameObject* cell = rewardItemList[i].Get();
        cell->SetActive(true);
        if (auto* item = cell->GetComponent<RewardSmallItem>()) {
            item->Init(RewardInfo{shopCfg->RewardType[i], shopCfg->RewardAmount[i], 0});
        }
    }
    // Slots left from a longer reward list are hidden and kept for reuse. After four rewards, a
    // pack with two hides slots 2 and 3.
    for (std::size_t i = n; i < rewardItemList.size(); ++i) {
        if (auto* go = rewardItemList[i].Get()) go->SetActive(false);
    }
}

void LimitedPackCell::RefreshUI() {
    if (shopCfg == nullptr) return;
    if (limitedPackIndex == 1) {
        // the daily pack has its card on the large gift strip, never in the shop
        GetGameObject()->SetActive(false);
        return;
    }
    // An index outside 1 to 3 leaves the title empty and the sprite at -1, which keeps the current
    // background. Pack 2 takes sprite 0 and pack 3 takes sprite 1.
    int sprite = -1;
    std::string titleTxt;
    if (limitedPackIndex >= 1 && limitedPackIndex <= 3) {
        titleTxt = LanguageManager::GetLanguageTxt(LanguageIds[limitedPackIndex - 1]);
        sprite = limitedPackIndex == 3 ? 1 : 0;
    }
    if (auto* t = titleText.Get()) t->SetText(titleTxt);
    if (auto* img = bgImg.Get(); img != nullptr && sprite >= 0 && static_cast<std::size_t>(sprite) < bgSps.size()) {
        img->SetSpriteName(bgSps[static_cast<std::size_t>(sprite)]);
    }
    auto& shop = ShopController::instance();
    if (auto* c = countDownText.Get()) {
        auto self = eng::Weak<LimitedPackCell>(this);
        // Each refresh starts the countdown again with the end time the shop gives now. The
        // refresh after expiry therefore also sets up the countdown for the next period.
        c->StartWithEndTime(shop.GetLastLimitedGiftPackTime(limitedPackIndex), [self] {
            // the shop settles the new period on its own second tick: look again a second later
            eng::tween::DelayedCall(1.0f, [self] {
                if (self) self->RefreshUI();
            });
        });
    }
    const int bought = shop.CheckOrderNum(std::to_string(shopCfg->id));
    // The first LimitedInfo entry is the total allowed, and an empty list counts as 0, so the pack
    // shows as sold out. With a total of 3 and 1 bought, left is 2 and the text is 2/3.
    const int total = shopCfg->LimitedInfo.empty() ? 0 : shopCfg->LimitedInfo[0];
    const int left = total - bought;
    canBuy = left > 0;
    if (auto* t = numText.Get()) {
        // The sold-out text writes a literal 0 instead of left, which would be negative if more
        // orders were recorded than the total allows.
        t->SetText(canBuy ? eng::CsFormat("{0}/{1}", left, total) : eng::CsFormat("<color=#F32854>{0}</color>/{1}", 0, total));
    }
    if (auto* buy = purchaseProp.Get()) buy->canBuy = canBuy;
    if (auto* grey = greyEffectBtn.Get()) grey->SetGrey(!canBuy);
}

void LimitedPackCell::SetScene(const std::string& sceneVal) {
    if (auto* buy = purchaseProp.Get(); buy != nullptr && limitedPackIndex >= 1 && limitedPackIndex <= 3) {
        // Win_1 is passed through unchanged. Any other value is replaced by this pack's own entry
        // in Scenes, so pack 2 gets Scenes[1].
        buy->tempScene = sceneVal == "Win_1" ? sceneVal : std::string(Scenes[limitedPackIndex - 1]);
    }
}

// Bounds the loops that index cards and cfgs together. Three cards with two rows give 2, and the
// third card is left alone.
std::size_t ShopPartItem_LimitedPack::Shown() const { return std::min(cards.size(), cfgs.size()); }

void ShopPartItem_LimitedPack::SetData(const std::vector<int>& configIds, eng::GameObject* parentObj,
                                       const std::string& sceneVal) {
    ShopPartItem::SetData(configIds, parentObj, sceneVal);
    for (std::size_t i = 0; i < Shown(); ++i) {
        // Pack indices start at 1, so the first card becomes pack 1, which its refresh then hides.
        if (auto* card = cards[i].Get()) card->Init(cfgs[i], static_cast<int>(i) + 1);
    }
}

void ShopPartItem_LimitedPack::OnEnable() {
    PubSubManager::instance().Register(GameGlobalEventConfig::Shop_BuyCharge, *this,
                                       PayloadHandler(this, &ShopPartItem_LimitedPack::OnBuyCharge));
}

void ShopPartItem_LimitedPack::OnDisable() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void ShopPartItem_LimitedPack::OnBuyCharge(const std::any& payload) {
    const auto* row = shop_cards::ShopRowOf(payload);
    if (row == nullptr) return;
    for (auto& card : cards) {
        // Only cards showing the bought row are refreshed, since the other cards' order counts did
        // not change with this purchase.
        if (card && card->ShopCfgId() == row->id) card->RefreshUI();
    }
}

void ShopPartItem_LimitedPack::RefreshUI() {
    for (std::size_t i = 0; i < Shown(); ++i) {
        if (auto* card = cards[i].Get()) card->RefreshUI();
    }
}

void ShopPartItem_LimitedPack::UpdateLanguage() {
    for (auto& card : cards) {
        // Going over all cards is fine here, because a card that has no row yet returns at once
        // from its refresh.
        if (card) card->RefreshUI();
    }
}

void ShopPartItem_LimitedPack::UpdateShopPartScene(const std::string& sceneVal) {
    // An empty value keeps the scene that was set before.
    if (sceneVal.empty()) return;
    Quenra::Utils::QuenraLogger::Log("更新场景值 LimitedPack: " + sceneVal);
    scene = sceneVal;
    for (auto& card : cards) {
        if (card) card->SetScene(sceneVal);
    }
}

}  // namespace Orvane
