#pragma once

#include <functional>
#include <string>

#include "engine/core/locator.h"

// What the shared widgets ask of the game data and the events above them. Each port's own
// bodies answer "nothing held, nothing bought", so the widgets run before the feature lands;
// the feature installs its port when it registers:
//
//   WidgetPorts::Install<ItemShelf>(std::make_shared<LiveShelf>());
namespace Orvane {

using WidgetPorts = eng::Locator<struct WidgetLayer>;

// The inventory and the item table, as the currency bars and reward bubbles show them.
struct ItemShelf {
    using SpriteCallback = std::function<void(const std::string& sprite)>;

    virtual ~ItemShelf() = default;
    virtual int ItemCount(int /*itemId*/) const { return 0; }
    // Without the item table every reward is shown: the callers list only known items.
    virtual bool ItemRowExists(int /*itemId*/) const { return true; }
    virtual std::string ItemCountDesc(int /*itemId*/, int count) const { return "x" + std::to_string(count); }
    // Calls back with the icon's sprite name once loaded; never without the inventory.
    virtual void LoadItemIcon(int /*itemId*/, SpriteCallback /*cb*/, bool /*isBig*/) {}
};

// The lobby's tab bar; -1 when no lobby is open.
struct LobbyTabs {
    virtual ~LobbyTabs() = default;
    virtual int CurrentTabIndex() const { return -1; }
};

// The season pass as the avatar frame shows it: its theme and whether a pass is bought.
struct PassLooks {
    virtual ~PassLooks() = default;
    virtual int PassTheme() const { return 0; }
    virtual bool IsByPassAndActivatePass() const { return false; }
    virtual bool IsByPassHeightAndActivatePass() const { return false; }
};

}  // namespace Orvane
