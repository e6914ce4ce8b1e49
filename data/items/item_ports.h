#pragma once

#include <string>

#include "data/config/data_ports.h"

// What the inventory asks of the features whose items it grants, in `DataPorts`. Each port's
// own bodies do nothing and answer "", so a grant still books before the feature lands.
namespace Orvane {

// Home building's skins: a skin item unlocks its skin.
struct SkinUnlocks {
    virtual ~SkinUnlocks() = default;
    virtual void SkinUnlock(int /*skinId*/) {}
};

// The winning streak: its fill item tops the streak up.
struct WinningStreakFill {
    virtual ~WinningStreakFill() = default;
    virtual void AddMax() {}
};

// The sprite name (big or small) of an event's current collectible; one port per event, so
// each installs its own.
struct CollectibleIcon {
    virtual ~CollectibleIcon() = default;
    virtual std::string ImgPath(bool /*isBig*/) const { return {}; }
};
struct CollectionPersonalIcon : CollectibleIcon {};
struct CollectionRaceIcon : CollectibleIcon {};

}  // namespace Orvane
