/*
 * Answers whether a feature is open by comparing the player's level with the remote list, which
 * the enum's value indexes. Separately it keeps marks in the player's record, keyed by that value
 * as decimal text. The two do not consult each other: a mark can exist whatever the level says.
 */
#include "data/startup/system_unlock.h"

#include <array>
#include <string>

#include "data/config/tesk_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {
namespace {

// In the enum's order, since ToString uses the value as index.
constexpr std::array<std::string_view, 22> kNames = {
    "Pig",
    "Turntable",
    "DailyReward",
    "Rank",
    "Splas",
    "Pass",
    "WeeklyTask",
    "Build",
    "GiftPackStarter",
    "NoAds",
    "Race",
    "WinningStreak",
    "CollectionPersonal",
    "CollectionRace",
    "UnlimitSupply",
    "BottomGiftPack",
    "RechargeRebate",
    "SweetKitchen",
    "ChrismasShop",
    "DailySign",
    "StreakActivity",
    "EasterActivity",
};

PlayerSaveData& Player() {
    return *DataSaveManager::instance().GetData<PlayerSaveData>();
}

// The remote unlock level, or nothing (warned) beyond the list.
const int* UnlockLevel(SystemUnlockType type) {
    const auto& levels = TeskConfig::data().SYSTEM_LEVEL;
    const auto i = static_cast<std::size_t>(type);
    // The remote list may be shorter than the enum: with 20 entries, type 19 is answered and type
    // 20 is warned about.
    if (static_cast<int>(type) >= 0 && i < levels.size()) return &levels[i];
    Quenra::Utils::QuenraLogger::LogWarning("IsSystemUnlock 长度越界！！！ " + std::string(ToString(type)));
    return nullptr;
}

}  // namespace

std::string_view ToString(SystemUnlockType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

bool SystemUnlock::IsSystemUnlock(SystemUnlockType unlockType, bool isSlip) {
    const int* level = UnlockLevel(unlockType);
    if (level == nullptr) return false;
    // At level 10 with an unlock level of 10 this gives true, but with isSlip 9 is compared and it
    // gives false.
    const int playerLevel = Player().level - (isSlip ? 1 : 0);
    return playerLevel >= *level;
}

int SystemUnlock::GetSystemUnlockLevel(SystemUnlockType unlockType) {
    const int* level = UnlockLevel(unlockType);
    return level != nullptr ? *level : 999;
}

bool SystemUnlock::IsSystemUnlockCache(SystemUnlockType unlockType) {
    return Player().systemUnlockDic.count(std::to_string(static_cast<int>(unlockType))) > 0;
}

void SystemUnlock::SetSystemUnlockCache(SystemUnlockType unlockType) {
    auto& player = Player();
    // emplace leaves an existing mark alone and reports false, which spares the save.
    if (!player.systemUnlockDic.emplace(std::to_string(static_cast<int>(unlockType)), 1).second) return;
    player.SaveData();
}

}  // namespace Orvane
