#pragma once

#include <any>
#include <string>

#include "data/config/shop_rows.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

// Small fills the shop's cards share.
namespace Orvane::shop_cards {

eng::GameObject* Child(eng::GameObject* root, const char* path);
template <typename T>
T* ChildComponent(eng::GameObject* root, const char* path) {
    eng::GameObject* go = Child(root, path);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}
// Sets the text of the child's label when the card has it.
void SetText(eng::GameObject* root, const char* path, const std::string& text);
// The language text whose id a row's `Name` holds; "" when it holds none.
std::string NameText(const GameConfig::Game_ShopCfg& row);
// The item's small icon, once its atlas has loaded, resized to the sprite.
void SetItemIcon(eng::ui::Image* image, int itemId);
// The shop row a "Shop_BuyCharge" carries, or null.
const GameConfig::Game_ShopCfg* ShopRowOf(const std::any& payload);
// The first text label on the object or below it.
eng::ui::Text* FirstLabel(eng::GameObject* root);

}  // namespace Orvane::shop_cards
