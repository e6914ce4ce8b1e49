/*
 * Fills a shop section's cards from config rows and keeps them current after purchases. SetData
 * hands the ids to the base class, draws the cards and then listens for Shop_BuyCharge, whose
 * handler redraws the section for its own range of ids. Row i of cfgs is drawn on child i of
 * Content, so the template's card order decides which card shows which row. UpdateShopPartScene
 * changes the analytics scene alone, without a redraw.
 */
#include <any>
#include <string>
#include <vector>

#include "engine/core/cs_format.h"
#include "framework/assets/res_loader.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "shop/pages/card_helpers.h"
#include "shop/pages/shop_part_items.h"
#include "shop/purchase/shop_controller.h"

namespace Orvane {

void ShopPartItem_OtherPack::SetData(const std::vector<int>& configIds, eng::GameObject* parentObj,
                                     const std::string& sceneVal) {
    // The base call comes first: UpdateItems reads cfgs and scene, and nothing here builds them
    // from configIds.
    ShopPartItem::SetData(configIds, parentObj, sceneVal);
    UpdateItems();
    PubSubManager::instance().Register(GameGlobalEventConfig::Shop_BuyCharge, *this,
                                       PayloadHandler(this, &ShopPartItem_OtherPack::OnBuyCharge));
}

void ShopPartItem_OtherPack::OnBuyCharge(const std::any& payload) {
    const auto* row = shop_cards::ShopRowOf(payload);
    // Both ends count: 5001 and 5006 redraw, 5007 or a payload without a row does not. The redraw
    // asks IsFirstPurchaseShop again, so a used-up first-purchase bubble goes away.
    if (row != nullptr && row->id >= 5001 && row->id <= 5006) UpdateItems();
}

void ShopPartItem_OtherPack::UpdateItems() {
    eng::GameObject* content = shop_cards::Child(GetGameObject(), "Content");
    if (content == nullptr) return;
    auto& shop = ShopController::instance();
    for (std::size_t i = 0; i < cfgs.size(); ++i) {
        const int k = static_cast<int>(i);
        // With six rows and four children, rows 0 to 3 are drawn, row 4 is logged and the loop
        // ends, as later rows have no card either.
        if (k >= content->ChildCount()) {
            Quenra::Utils::QuenraLogger::LogError("OtherPack: no card for shop id " + std::to_string(cfgs[i]->id));
            break;
        }
        const auto& row = *cfgs[i];
        eng::GameObject* card = content->GetChild(k);
        if (auto* prop = card->GetComponentInChildren<PurchaseProp>(true)) prop->SetData(&row, scene);
        shop_cards::SetText(card, "Txt_Num", row.RewardAmount.empty() ? "" : std::to_string(row.RewardAmount[0]));
        if (auto* icon = shop_cards::ChildComponent<eng::ui::Image>(card, "Icon"); icon != nullptr && !row.Pic.empty()) {
            // The atlas may arrive after the card is gone, so the callback holds a weak image and
            // its own copy of the sprite name.
            auto weak = eng::Weak<eng::ui::Image>(icon);
            const std::string pic = row.Pic;
            ResLoader::LoadSpriteAtlasShop([weak, pic](auto atlas) {
                auto* img = weak.Get();
                if (img == nullptr || atlas == nullptr || atlas->GetSprite(pic) == nullptr) return;
                img->SetSpriteName("ShopItem/" + pic);
                img->SetNativeSize();
            });
        }
        if (auto* hot = shop_cards::Child(card, "Hot")) hot->SetActive(row.IsHot == 1);
        const bool bubble = shop.IsFirstPurchaseShop(row.id);
        if (auto* go = shop_cards::Child(card, "Bubble")) go->SetActive(bubble);
        if (bubble && !row.FirstRewardAmount.empty()) {
            shop_cards::SetText(card, "Bubble/Text", eng::CsFormat("+{0}", row.FirstRewardAmount[0]));
        }
    }
}

void ShopPartItem_OtherPack::UpdateShopPartScene(const std::string& sceneVal) {
    if (sceneVal.empty()) return;
    Quenra::Utils::QuenraLogger::Log("更新场景值 OtherPark: " + sceneVal);
    scene = sceneVal;
    eng::GameObject* content = shop_cards::Child(GetGameObject(), "Content");
    if (content == nullptr) return;
    for (int k = 0; k < static_cast<int>(cfgs.size()) && k < content->ChildCount(); ++k) {
        // Written straight to the button, so its price and any purchase in flight stay as they
        // are.
        if (auto* prop = content->GetChild(k)->GetComponentInChildren<PurchaseProp>(true)) prop->tempScene = sceneVal;
    }
}

}  // namespace Orvane
