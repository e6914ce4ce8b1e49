#pragma once

// Rows of the season pass, races, collections, weekly tasks and turntables.
// Every member of a row file reads into the field of the same name; a member a row
// leaves out reads as 0, "" or empty.

#include <string>
#include <string_view>
#include <vector>

#include "data/config/i_config.h"
#include "engine/json/fields.h"

namespace GameConfig {

struct Game_PassCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_PassCfg";
    int ThemeId = 0;
    int Level = 0;
    int Rate = 0;
    std::string bp_1;
    std::vector<int> NRewardType;
    std::vector<int> NRewardAmount;
    std::string NIconPath;
    std::string bp_2;
    std::vector<int> GRewardType;
    std::vector<int> GRewardAmount;
    std::string GIconPath;
};
ENG_JSON_FIELDS_DERIVED(Game_PassCfg, ::IConfig, ThemeId, Level, Rate, bp_1, NRewardType, NRewardAmount,
                        NIconPath, bp_2, GRewardType, GRewardAmount, GIconPath)

struct Game_PassShopCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_PassShopCfg";
    int Theme = 0;
    int ShopId = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    std::string Bp;
};
ENG_JSON_FIELDS_DERIVED(Game_PassShopCfg, ::IConfig, Theme, ShopId, RewardType, RewardAmount, Bp)

struct Game_RaceRuleCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_RaceRuleCfg";
    int Rate = 0;
    int Duration1 = 0;
    std::vector<int> AddLevel1;
    int Duration2 = 0;
    std::vector<int> AddLevel2;
};
ENG_JSON_FIELDS_DERIVED(Game_RaceRuleCfg, ::IConfig, Rate, Duration1, AddLevel1, Duration2, AddLevel2)

struct Game_RaceRewardCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_RaceRewardCfg";
    int BoxId = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
};
ENG_JSON_FIELDS_DERIVED(Game_RaceRewardCfg, ::IConfig, BoxId, RewardType, RewardAmount)

struct Game_BoatRaceRuleCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_BoatRaceRuleCfg";
    int Rate = 0;
    int Duration1 = 0;
    std::vector<int> AddLevel1;
    int Duration2 = 0;
    std::vector<int> AddLevel2;
};
ENG_JSON_FIELDS_DERIVED(Game_BoatRaceRuleCfg, ::IConfig, Rate, Duration1, AddLevel1, Duration2, AddLevel2)

struct Game_BoatRaceRewardCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_BoatRaceRewardCfg";
    int BoxId = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
};
ENG_JSON_FIELDS_DERIVED(Game_BoatRaceRewardCfg, ::IConfig, BoxId, RewardType, RewardAmount)

struct Game_CollectionPersonalCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_CollectionPersonalCfg";
    std::string Name;
    int Name_Language = 0;
    std::string Desc;
    int Desc_Language = 0;
    std::string CollectTemplate;
    std::string IconPath;
    std::string SkeletonTemplate;
    std::vector<int> Targets;
    std::string Rewards;
    std::vector<int> BoxIds;
};
ENG_JSON_FIELDS_DERIVED(Game_CollectionPersonalCfg, ::IConfig, Name, Name_Language, Desc, Desc_Language,
                        CollectTemplate, IconPath, SkeletonTemplate, Targets, Rewards, BoxIds)

struct Game_CollectionRaceCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_CollectionRaceCfg";
    std::string Name;
    int Name_Language = 0;
    std::string Desc;
    int Desc_Language = 0;
    std::string CollectTemplate;
    std::string IconPath;
    std::string SkeletonTemplate;
};
ENG_JSON_FIELDS_DERIVED(Game_CollectionRaceCfg, ::IConfig, Name, Name_Language, Desc, Desc_Language,
                        CollectTemplate, IconPath, SkeletonTemplate)

struct Game_CollectionRaceRuleCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_CollectionRaceRuleCfg";
    int Rate = 0;
    std::vector<int> BaseNum;
    std::vector<int> AddNum;
    int Duration = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_CollectionRaceRuleCfg, ::IConfig, Rate, BaseNum, AddNum, Duration)

struct Game_CollectionRaceRewardCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_CollectionRaceRewardCfg";
    std::string Name;
    int BoxId = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
};
ENG_JSON_FIELDS_DERIVED(Game_CollectionRaceRewardCfg, ::IConfig, Name, BoxId, RewardType, RewardAmount)

struct Game_WeeklyTaskCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_WeeklyTaskCfg";
    int Group = 0;
    std::string Name;
    int n_languageId = 0;
    std::string Desc;
    int d_languageId = 0;
    int Type = 0;
    int RewardQuality = 0;
    int TargetNum = 0;
    int TargetItemId = 0;
    std::string Icon;
    int UnlockLevel = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_WeeklyTaskCfg, ::IConfig, Group, Name, n_languageId, Desc, d_languageId, Type,
                        RewardQuality, TargetNum, TargetItemId, Icon, UnlockLevel)

struct Game_WeeklyTaskNewCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_WeeklyTaskNewCfg";
    int Group = 0;
    std::string Name;
    int n_languageId = 0;
    std::string Desc;
    int d_languageId = 0;
    int Type = 0;
    int RewardQuality = 0;
    int TargetNum = 0;
    int TargetItemId = 0;
    std::string Icon;
    int UnlockLevel = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_WeeklyTaskNewCfg, ::IConfig, Group, Name, n_languageId, Desc, d_languageId, Type,
                        RewardQuality, TargetNum, TargetItemId, Icon, UnlockLevel)

struct Game_WeeklyTaskRewardCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_WeeklyTaskRewardCfg";
    int BoxId = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int Progress = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_WeeklyTaskRewardCfg, ::IConfig, BoxId, RewardType, RewardAmount, Progress)

struct Game_TurntableCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_TurntableCfg";
    std::string Name;
    int Type = 0;
    int Sort = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int Ratio = 0;
    int Guarante = 0;
    std::string IconPath;
    int BoxId = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_TurntableCfg, ::IConfig, Name, Type, Sort, RewardType, RewardAmount, Ratio,
                        Guarante, IconPath, BoxId)

struct Game_TurntableBoxCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_TurntableBoxCfg";
    std::string Name;
    int Type = 0;
    int Sort = 0;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    int Ratio = 0;
    int Guarante = 0;
    std::string IconPath;
    int BoxId = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_TurntableBoxCfg, ::IConfig, Name, Type, Sort, RewardType, RewardAmount, Ratio,
                        Guarante, IconPath, BoxId)

}  // namespace GameConfig
