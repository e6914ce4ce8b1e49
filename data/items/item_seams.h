#pragma once

#include <functional>
#include <string>

namespace Orvane {

// What the inventory asks of later subsystems, installed by each at start-up. Until one
// is installed its call is only logged.
struct ItemSeams {
    // home building's skins: unlock skin id
    static void SetSkinUnlock(std::function<void(int skinId)> unlock);
    // the winning streak: fill it to the top
    static void SetWinningStreakAddMax(std::function<void()> addMax);
    // the current collectible's sprite name (big or small) of the personal collection / the race
    static void SetCollectionPersonalImgPath(std::function<std::string(bool isBig)> path);
    static void SetCollectionRaceImgPath(std::function<std::string(bool isBig)> path);

    static void SkinUnlock(int skinId);
    static void WinningStreakAddMax();
    static std::string CollectionPersonalImgPath(bool isBig);
    static std::string CollectionRaceImgPath(bool isBig);
};

}  // namespace Orvane
