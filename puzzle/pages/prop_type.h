#pragma once

#include <any>
#include <functional>

#include "framework/ui/ui_data.h"

namespace Orvane {

enum class PropType : int { None = 0, AddSpareSlot = 1, BreakItem = 2, ClearNail = 3, UnlockBox = 4 };

// Inventory items of the props; a locked box position is bought with item 501.
inline constexpr int kItemAddSpareItem = 6;
inline constexpr int kItemBreakItem = 7;
inline constexpr int kItemClearNail = 8;
inline constexpr int kItemUnlockBox = 501;
inline constexpr int kItemUniversalCard = 3;
inline constexpr int kItemCoin = 4;

// The prop's inventory item: type + 5 for the three bar props, 0 for any other.
constexpr int PropItemId(PropType type) {
    const int t = static_cast<int>(type);
    return t >= 1 && t <= 3 ? t + 5 : 0;
}

// A prop request sent to the game page; consumeAction pays once the prop has worked.
struct PropUseInfo {
    PropType propType = PropType::None;
    std::function<void()> consumeAction;
};

// Payload of the get-a-prop page; the base's param holds the lock id (int) for UnlockBox.
struct UIGamePropPageVo : UIVo {
    PropType propType = PropType::None;
    int itemId = 0;
};

}  // namespace Orvane
