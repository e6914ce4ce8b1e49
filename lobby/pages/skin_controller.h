#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/core/singleton.h"

class PlayerSaveData;
namespace GameConfig {
struct Game_SkinCfg;
}

namespace Orvane {

// One row of the skin grid: three skin ids, 0 for an empty slot.
struct SkinItemData {
    std::array<int, 3> Ids{};
};

// The player's skins over the player record: the unlocked list, the dressed skin and the
// skin waiting for its unlock pop-up.
class SkinController : public Singleton<SkinController> {
public:
    static constexpr int kControllerType = 4;
    static constexpr int kDefaultSkinId = 1;

    // Binds the record and caches the skin rows by id; a dressed skin that has no row (taken
    // out by an update) falls back to the default one, and the record is corrected.
    void Init();

    bool IsUnlock(int id) const;
    void SetUnlock(int id);
    // -1 when none waits.
    int GetCacheSkinId() const;
    void ClearCacheSkinId();
    // Unlocks the level skins whose level the player has now won.
    void CheckUnlock();
    int CurUnlockCount() const;
    int CurrentSkinId() const;
    void SetSkinId(int id);
    std::string GetRandomSkinIconPath() const;
    int GetControllerType() const { return kControllerType; }

    // The dressed skin's row, the default one when its row is gone; null without a table.
    const GameConfig::Game_SkinCfg* CurrentSkinCfg() const;
    const std::vector<const GameConfig::Game_SkinCfg*>& CfgList() const { return cfgList; }
    // Every skin, unlocked first, in rows of three.
    std::vector<SkinItemData> GridRows() const;

    // The avatar scale of a row's `scale` text, read with a fixed decimal point; 1 when empty
    // or unreadable.
    static float ParseScale(const std::string& text);
    // "100%" with no plays or at 100 and above, else the single-precision rate with two decimals.
    static std::string WinRateText(int wins, int plays);

private:
    PlayerSaveData& Player() const;
    static const GameConfig::Game_SkinCfg* Row(int id);

    PlayerSaveData* playerSaveData = nullptr;
    std::vector<const GameConfig::Game_SkinCfg*> cfgList;
};

}  // namespace Orvane
