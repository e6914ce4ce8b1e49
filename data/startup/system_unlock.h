#pragma once

#include <string_view>

namespace Orvane {

// Features that open at a player level; the value indexes the remote SYSTEM_LEVEL.
enum class SystemUnlockType {
    Pig = 0,
    Turntable = 1,
    DailyReward = 2,
    Rank = 3,
    Splas = 4,
    Pass = 5,
    WeeklyTask = 6,
    Build = 7,
    GiftPackStarter = 8,
    NoAds = 9,
    Race = 10,
    WinningStreak = 11,
    CollectionPersonal = 12,
    CollectionRace = 13,
    UnlimitSupply = 14,
    BottomGiftPack = 15,
    RechargeRebate = 16,
    SweetKitchen = 17,
    ChrismasShop = 18,
    DailySign = 19,
    StreakActivity = 20,
    EasterActivity = 21,
};

std::string_view ToString(SystemUnlockType type);

// The feature gate the game manager answers with: the player's level against the remote
// unlock levels, and the marks of unlocks the player has already been shown.
struct SystemUnlock {
    // isSlip compares the level before the one just won.
    static bool IsSystemUnlock(SystemUnlockType unlockType, bool isSlip = false);
    // 999 (warned) for a type beyond the remote list.
    static int GetSystemUnlockLevel(SystemUnlockType unlockType);
    static bool IsSystemUnlockCache(SystemUnlockType unlockType);
    // Marks and saves once; a second call does nothing.
    static void SetSystemUnlockCache(SystemUnlockType unlockType);
    static void CheckSystemUnlock() {}
};

}  // namespace Orvane
