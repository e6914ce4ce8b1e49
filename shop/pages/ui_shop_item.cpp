/*
 * Fills a reward icon cell in two steps: the count at once, the icon when the item atlas answers.
 * shownItem_ ties a pending answer to the item the cell shows now.
 */
#include "shop/pages/ui_shop_item.h"

#include <string>

#include "data/items/item_id.h"
#include "engine/core/cs_format.h"
#include "framework/assets/res_loader.h"
#include "framework/time/date_utils.h"
#include "framework/ui/ui_utils.h"

namespace Orvane {

void UIShopItem::Init() {
    if (isInit) return;
    // Set before the lookups, so a child missing at the first call is not searched for again.
    isInit = true;
    eng::GameObject* go = GetGameObject();
    if (auto* item = go->FindChild("Item")) tubiao = item->GetComponent<eng::ui::Image>();
    if (auto* num = go->FindChild("Number")) number = num->GetComponent<eng::ui::Text>();
}

void UIShopItem::SetData(const UIShopItemData& uiShopItemData, float size) {
    Init();
    GetGameObject()->SetActive(true);
    const auto* row = uiShopItemData.PropCfg;
    const int id = row != nullptr ? row->id : 0;
    if (auto* label = number.Get()) {
        label->SetText(id == static_cast<int>(ItemId::Energy_Infinite) ? Utils::ConvertCountToTime(uiShopItemData.Number)
                                                                       : eng::CsFormat("x{0}", uiShopItemData.Number));
    }
    // Set ahead of the early return: a null row makes the id 0, and an icon still pending for the
    // earlier item is then dropped.
    shownItem_ = id;
    if (!tubiao || row == nullptr) return;
    const std::string sprite = id == static_cast<int>(ItemId::UniversalCard) ? "icon_store_ticket_01" : row->icon_path;
    auto self = eng::Weak<UIShopItem>(this);
    // the atlas answers later: only the item still shown gets its icon
    ResLoader::LoadSpriteAtlasItemProp([self, id, sprite, size](auto atlas) {
        if (!self || self->shownItem_ != id || atlas == nullptr) return;
        auto* image = self->tubiao.Get();
        if (image == nullptr || atlas->GetSprite(sprite) == nullptr) return;
        image->SetSpriteName("Items/" + sprite);
        // The native size restores the new sprite's own shape before scaling; a 130 by 100 sprite
        // at size 65 ends up 65 by 50.
        image->SetNativeSize();
        if (size != 0.0f) Utils::SetWidthAndMaintainAspect(image->Rect(), size);
    });
}

}  // namespace Orvane
