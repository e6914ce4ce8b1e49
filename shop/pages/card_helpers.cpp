/*
 * Small helpers that the shop's cards use to find children, fill labels and icons and read a
 * purchase event's row. They accept missing objects and do nothing or return null or empty text,
 * so one caller can serve cards with different layouts.
 */
#include "shop/pages/card_helpers.h"

#include <memory>

#include "data/items/item_controller.h"
#include "engine/assets/asset.h"
#include "engine/core/number.h"
#include "engine/core/weak.h"
#include "framework/lang/language_manager.h"

namespace Orvane::shop_cards {

eng::GameObject* Child(eng::GameObject* root, const char* path) {
    return root != nullptr ? root->FindChild(path) : nullptr;
}

void SetText(eng::GameObject* root, const char* path, const std::string& text) {
    if (auto* label = ChildComponent<eng::ui::Text>(root, path)) label->SetText(text);
}

std::string NameText(const GameConfig::Game_ShopCfg& row) {
    const auto id = eng::number::ParseInt(row.Name);
    // A name that doesn't parse as a number gives empty text, not the raw string.
    return id ? LanguageManager::GetLanguageTxt(*id) : std::string();
}

void SetItemIcon(eng::ui::Image* image, int itemId) {
    if (image == nullptr) return;
    // The icon may arrive after the card is destroyed, so the callback holds the image weakly and
    // checks it again.
    auto weak = eng::Weak<eng::ui::Image>(image);
    ItemController::instance().LoadItemIcon(
        itemId,
        [weak](std::shared_ptr<eng::assets::Sprite> sprite) {
            auto* img = weak.Get();
            if (img == nullptr || sprite == nullptr) return;
            img->SetSpriteName("Items/" + sprite->Name());
            img->SetNativeSize();
        },
        false);
}

const GameConfig::Game_ShopCfg* ShopRowOf(const std::any& payload) {
    // any_cast matches the exact type, so a pointer, a const pointer and a row held by value are
    // each tried. For a row held by value the result points into the payload and is valid only as
    // long as the payload is.
    if (const auto* p = std::any_cast<GameConfig::Game_ShopCfg*>(&payload)) return *p;
    if (const auto* p = std::any_cast<const GameConfig::Game_ShopCfg*>(&payload)) return *p;
    return std::any_cast<GameConfig::Game_ShopCfg>(&payload);
}

eng::ui::Text* FirstLabel(eng::GameObject* root) {
    return root != nullptr ? root->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
}

}  // namespace Orvane::shop_cards
