#pragma once

// Rows of the shop, gift-pack, random gift box and home-building tables.
// Every member of a row file reads into the field of the same name; a member a row
// leaves out reads as 0, "" or empty.

#include <string>
#include <string_view>
#include <vector>

#include "data/config/i_config.h"
#include "engine/json/fields.h"

namespace GameConfig {

enum class BuildType { Normal = 0, TimeLimit = 1 };

struct Game_ShopCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_ShopCfg";
    std::string Bp;
    std::string Tips;
    int PayType = 0;
    std::vector<int> ShopType;
    float Price = 0.0f;
    std::string LifeTime;
    std::string Discount;
    std::vector<int> RewardType;
    std::vector<int> RewardAmount;
    std::vector<int> FirstRewardType;
    std::vector<int> FirstRewardAmount;
    int IsHot = 0;
    std::string Name;
    std::string Pic;
    std::string IAPId;
    std::string ProductName;
    int BoxId = 0;
    int IsShowPage = 0;
    int UnlockLevel = 0;
    int IsNotUseReawrd = 0;
    std::vector<int> LimitedInfo;
    int AwardDesc = 0;
};
ENG_JSON_FIELDS_DERIVED(Game_ShopCfg, ::IConfig, Bp, Tips, PayType, ShopType, Price, LifeTime, Discount,
                        RewardType, RewardAmount, FirstRewardType, FirstRewardAmount, IsHot, Name, Pic, IAPId,
                        ProductName, BoxId, IsShowPage, UnlockLevel, IsNotUseReawrd, LimitedInfo, AwardDesc)

struct Game_GiftPackCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_GiftPackCfg";
    int ShopType = 0;
    int BottomType = 0;
    std::string Bp;
    int GoodsId = 0;
    int Priority = 0;
    int IsShow = 0;
    std::string Pic;
};
ENG_JSON_FIELDS_DERIVED(Game_GiftPackCfg, ::IConfig, ShopType, BottomType, Bp, GoodsId, Priority, IsShow, Pic)

struct Game_RandomGiftBoxCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_RandomGiftBoxCfg";
    std::string Bp;
    std::string UIPageName;
};
ENG_JSON_FIELDS_DERIVED(Game_RandomGiftBoxCfg, ::IConfig, Bp, UIPageName)

struct Game_BuildCfg : public IConfig {
    static constexpr std::string_view kRowTypeName = "Game_BuildCfg";
    int group = 0;
    std::string name;
    std::string Name;
    int buildId = 0;
    std::string bp;
    std::string icon;
    std::string TemplateName;
    std::string ParentName;
    int enableCost = 0;
    std::vector<int> rewardsID;
    std::vector<int> rewardsNumber;
    int BoxId = 0;
    int unlockShowFx = 0;
    int buildType = 0;
    int LimitBuyType = 0;
    int LimitTip = 0;
    std::string GetPage;

    // A home whose last step lists nothing, or only the id 0, has no reward.
    bool IsHasReward() const { return !rewardsID.empty() && !(rewardsID.size() == 1 && rewardsID[0] == 0); }
};
ENG_JSON_FIELDS_DERIVED(Game_BuildCfg, ::IConfig, group, name, Name, buildId, bp, icon, TemplateName,
                        ParentName, enableCost, rewardsID, rewardsNumber, BoxId, unlockShowFx, buildType,
                        LimitBuyType, LimitTip, GetPage)

}  // namespace GameConfig
