#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/level_rows.h"
#include "data/config/level_type.h"

namespace Orvane {

enum class ChannelType { None = 0, ByteDance = 1, WeChat = 2, GooglePlay = 3, IOS = 4 };

// Process-wide settings: built-in values, overwritten at start-up from the remote config
// and the constant table, and the lookups of level rows. Each setting is reached through
// an accessor of its name that can be read and assigned; every test starts from the
// values below.
class GlobalConfig {
public:
    static constexpr std::string_view AdrUrl = "Assets/Adr/";
    static constexpr std::string_view AudioUrl = "Assets/Adr/Audio/";
    static constexpr ChannelType Channel = ChannelType::GooglePlay;
    static constexpr bool IsMutiLanguage = true;
    static constexpr std::string_view sBannerId = "nail3d_banner";
    static constexpr std::string_view sVideoAdId = "nail3d_rewarded";
    static constexpr std::string_view sInterstitialId = "nail3d_interstitial";

    static std::string AppID() { return "vorrim3d_GP"; }

    static std::string& AppVersion();
    static bool& isGM();
    static bool& isLog();
    static bool& IsTouch();
    static bool& IsRotate();
    static bool& IsAutoRotate();
    static int& BuildHomePrescent();
    static std::string& Douyin_GroupID();
    static float& LastLoadingTime();
    static float& LastLoadingTime_ShowLevel();
    static float& LastLoadingTime_TouchNail();
    static float& LastPassTime();
    static float& PassTime();
    static float& Level_RotateStrength();
    static int& DefaultSpareSlotNum();
    static int& MaxSpareSlotNum();
    static std::vector<float>& Rotate_Info();
    static std::vector<float>& Scale_Info();
    static std::vector<float>& HingeJoint_Info();
    // The level rows sorted by id (ties in file order); the rows are the tables' own.
    static std::vector<GameConfig::Game_LevelCfg*>& LevelCfgs();
    static std::vector<GameConfig::Game_BuildLevelCfg*>& BuildLevelCfgs();
    static std::vector<GameConfig::Game_EasterLevelCfg*>& EasterLevelCfgs();
    static int& LevelWin_GetCoin();
    static int& LevelWin_GetPig();
    static int& LevelWin_GetAdCard();
    static int& LevelWin_GetStar();
    static int& BuildLevelWin_GetUniversalCard();

    // The row id the level flow plays for a level beyond the table. The level flow installs
    // it; until then a level is its own row id.
    using RealLevelIdHook = std::function<int(int levelId)>;
    static void SetRealLevelIdHook(RealLevelIdHook hook);

    // The row of normal level `id`, falling back to the level flow's row id beyond the
    // table, then swapped by the remote hidden-level list (kept, logged, when the swap
    // names a model no row has). Null (logged) without a row.
    static GameConfig::Game_LevelCfg* GetLevelCfg(int id);
    // Build and Easter levels; no swap. Null (logged) without a row or for another type.
    static GameConfig::Game_LevelCfg* GetNonNormalLevelCfg(int id, LevelType type);
    static bool IsHiddenLevel(const std::string& levelNum, std::string& replaceNum);
    static std::string GetText(const std::string& str) { return str; }
};

}  // namespace Orvane
