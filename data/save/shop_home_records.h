#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/save/base_data.h"

// The records of the shop, home building and the piggy bank.

struct SubscribeItem {
    int id = 0;
    std::int64_t buyDay = 0;
    std::int64_t endTime = 0;
    std::string getRewardDay;
    int getRewardNum = 0;
};
ENG_JSON_FIELDS(SubscribeItem, id, buyDay, endTime, getRewardDay, getRewardNum)

class ShopSaveData : public SaveRecord<ShopSaveData> {
public:
    static constexpr std::string_view kTypeName = "ShopSaveData";

    std::map<std::string, int> orderList;
    std::map<std::string, SubscribeItem> subscribeList;
    float total_pay_amount = 0;
    float total_pay_num = 0;
    std::vector<int> firstPurchaseShopIds;
    std::int64_t starterGiftPackEndTimeStamp = 0;
    std::int64_t lastUpgradeGiftPackBtnTimeStamp = 0;
    std::int64_t lastDailyTimeStamp = 0;
    std::int64_t lastWeeklyTimeStamp = 0;
    std::int64_t lastMouthTimeStamp = 0;
};
ENG_JSON_FIELDS(ShopSaveData, orderList, subscribeList, total_pay_amount, total_pay_num, firstPurchaseShopIds,
                starterGiftPackEndTimeStamp, lastUpgradeGiftPackBtnTimeStamp, lastDailyTimeStamp,
                lastWeeklyTimeStamp, lastMouthTimeStamp)

// Progress of one home group. The progress fraction needs the home-building table and is
// worked out beside it, not here.
struct BuildHomeDataProess {
    int Group = 0;
    int BuildId = 0;  // last build step completed
    int CostMoney = 0;
    std::map<std::string, std::string> BuildIdCostMoneyDic;  // step -> money spent, decimal text
    int isComplete = 0;
    int isGetReward = 0;
};
ENG_JSON_FIELDS(BuildHomeDataProess, Group, BuildId, CostMoney, BuildIdCostMoneyDic, isComplete, isGetReward)

class BuildHomeData : public SaveRecord<BuildHomeData> {
public:
    static constexpr std::string_view kTypeName = "BuildHomeData";

    int CurBuildType = 0;
    std::vector<BuildHomeDataProess> _buildHomeDataProesses;
    std::vector<BuildHomeDataProess> _buildTimeLimitHomeDataProesses;
    std::vector<int> timeLimitBuildUnlockSeq;
    int CurSelectBuildId = 1;
    int FestivalShopCfgId = -1;  // -1: no festival pack waiting to be settled
    // purchase tokens of festival home packs already granted, so a store order that comes
    // back again grants nothing twice
    std::vector<std::string> settledFestivalOrders;
};
ENG_JSON_FIELDS(BuildHomeData, CurBuildType, _buildHomeDataProesses, _buildTimeLimitHomeDataProesses,
                timeLimitBuildUnlockSeq, CurSelectBuildId, FestivalShopCfgId, settledFestivalOrders)

class PiggyBankData : public SaveRecord<PiggyBankData> {
public:
    static constexpr std::string_view kTypeName = "PiggyBankData";

    int CacheProcess = 0;
    int CurProcess = 0;
    bool IsBuy = false;
    std::int64_t LastTime = 0;
    std::int64_t LastResetTime = 0;
    bool IsAutoPop = false;
};
ENG_JSON_FIELDS(PiggyBankData, CacheProcess, CurProcess, IsBuy, LastTime, LastResetTime, IsAutoPop)
