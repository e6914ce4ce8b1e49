#pragma once

// Rows of the Easter, festival shop, sweet kitchen, unlimited supply and recharge rebate tables.
// Every member of a row file reads into the field of the same name; a member a row
// leaves out reads as 0, "" or empty.

#include <string>
#include <string_view>
#include <vector>

#include "data/config/i_config.h"
#include "engine/json/fields.h"

namespace GameConfig {

struct Game_EasterExchangCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_EasterExchangCfg";
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int Stock = 0;
    int NeedCnt = 0;
    int BoxId = 0;
    std::string Bp;
};
ENG_JSON_FIELDS_DERIVED(Game_EasterExchangCfg, ::IConfig, RewardType, RewardAmount, Stock, NeedCnt, BoxId, Bp)

struct Game_EasterLevelRewardCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_EasterLevelRewardCfg";
    int levelId = 0;
    int BoxId = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    std::string BP;
};
ENG_JSON_FIELDS_DERIVED(Game_EasterLevelRewardCfg, ::IConfig, levelId, BoxId, RewardType, RewardAmount, BP)

struct Game_EasterProgressCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_EasterProgressCfg";
    int TotalPassCnt = 0;
    std::string Bp;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int BoxId = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_EasterProgressCfg, ::IConfig, TotalPassCnt, Bp, RewardType, RewardAmount, BoxId)

struct Game_EasterStreakRewardCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_EasterStreakRewardCfg";
    int StreakPassCnt = 0;
    std::string Bp;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int BoxId = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_EasterStreakRewardCfg, ::IConfig, StreakPassCnt, Bp, RewardType, RewardAmount,
                        BoxId)

struct Game_FestivalShopCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_FestivalShopCfg";
    int FestivalType = 0;
    int Round = 0;
    int ShopId = 0;
    std::string ItemName;
    std::string ItemBg;
    std::vector<int> RewardInfo;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    std::string TitleLanguageId;
    std::string ShopLanguageId;
    int SortId = 0;
    std::string SkeletonTemplate;
    std::string Bp;
};
ENG_JSON_FIELDS_DERIVED(Game_FestivalShopCfg, ::IConfig, FestivalType, Round, ShopId, ItemName, ItemBg,
                        RewardInfo, RewardType, RewardAmount, TitleLanguageId, ShopLanguageId, SortId,
                        SkeletonTemplate, Bp)

struct Game_SweetKitchenCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_SweetKitchenCfg";
    int ContinuePassCnt = 0;
    std::string Bp;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int BoxId = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_SweetKitchenCfg, ::IConfig, ContinuePassCnt, Bp, RewardType, RewardAmount, BoxId)

struct Game_SweetKitchenRoundCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_SweetKitchenRoundCfg";
    std::string Name;
    int Desc_Language = 0;
    std::string IconPath;
};
ENG_JSON_FIELDS_DERIVED(Game_SweetKitchenRoundCfg, ::IConfig, Name, Desc_Language, IconPath)

struct Game_UnlimitSupplyCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_UnlimitSupplyCfg";
    int UnlockType = 0;
    int ShopId = 0;
    std::string Bp;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int IsShowCorner = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_UnlimitSupplyCfg, ::IConfig, UnlockType, ShopId, Bp, RewardType, RewardAmount,
                        IsShowCorner)

struct Game_RechargeRebateCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_RechargeRebateCfg";
    int Round = 0;
    int Level = 0;
    int PayTime = 0;
    std::string Bp;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int BoxId = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_RechargeRebateCfg, ::IConfig, Round, Level, PayTime, Bp, RewardType,
                        RewardAmount, BoxId)

}  // namespace GameConfig
