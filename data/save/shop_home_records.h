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

// One store purchase the shop has met, by its token: what was bought, for which shop row,
// and how far the shop got with it. A token is granted at most once, whichever way the
// store reports it. Before the store answers, an entry without a token remembers which
// row a purchase in flight was for.
struct PurchaseTokenEntry {
    static constexpr char kRequested[] = "requested";  // sent to the store, no answer yet
    static constexpr char kReceived[] = "received";    // the store said paid; not granted yet
    static constexpr char kGranted[] = "granted";      // granted and booked in one commit
    static constexpr char kAcknowledged[] = "acknowledged";  // and the store was told

    std::string token;
    std::string productId;
    int shopId = 0;
    int quantity = 0;
    std::string state;
    std::int64_t purchaseTime = 0;  // Unix seconds
    std::int64_t lastListed = 0;    // when the store last listed it, Unix seconds
};
ENG_JSON_FIELDS(PurchaseTokenEntry, token, productId, shopId, quantity, state, purchaseTime, lastListed)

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
    std::vector<PurchaseTokenEntry> purchaseTokens;  // an older record loads it empty
};
ENG_JSON_FIELDS(ShopSaveData, orderList, subscribeList, total_pay_amount, total_pay_num, firstPurchaseShopIds,
                starterGiftPackEndTimeStamp, lastUpgradeGiftPackBtnTimeStamp, lastDailyTimeStamp,
                lastWeeklyTimeStamp, lastMouthTimeStamp, purchaseTokens)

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
