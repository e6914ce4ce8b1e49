#pragma once

#include "data/config/level_rows.h"
#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/ui/a_behaviour.h"

namespace Orvane {

struct UIShopItemData {
    const GameConfig::Game_ItemPropCfg* PropCfg = nullptr;
    int Number = 0;
};

// The reward icon cell of gift cards and reward tips: the item's icon (child "Item") and its
// count (child "Number"), minutes as "1h 30m" for endless energy, "x5" for the rest.
class UIShopItem : public ABehaviour {
public:
    UIShopItem() = default;
    // a copy finds its own children at its first fill
    UIShopItem(const UIShopItem& other) : ABehaviour(other) {}

    void Init();
    // size 0 keeps the icon at its sprite's own size; any other value is the icon's width.
    void SetData(const UIShopItemData& uiShopItemData, float size);

    eng::Weak<eng::ui::Image> tubiao;
    eng::Weak<eng::ui::Text> number;
    bool isInit = false;

private:
    int shownItem_ = 0;
};

}  // namespace Orvane
