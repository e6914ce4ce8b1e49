#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/save/base_data.h"

// The player record and the level and daily records. Maps are keyed by the decimal text
// of their ids; time stamps are Unix seconds.

struct DailyRankingData {
    int baseChallengeNum = 0;
    int totalRankingPassNum = 0;
};
ENG_JSON_FIELDS(DailyRankingData, baseChallengeNum, totalRankingPassNum)

class PlayerSaveData : public SaveRecord<PlayerSaveData> {
public:
    static constexpr std::string_view kTypeName = "PlayerSaveData";

    // dailyZeroTimeStamp starts at the server date's local midnight
    PlayerSaveData();

    bool noAd = false;
    bool openMusic = true;
    bool openSound = true;
    bool openVibrate = true;
    bool openAutoRotate = true;
    std::map<std::string, int> itemDic;
    std::map<std::string, std::int64_t> itemEndlessDic;
    std::map<std::string, int> itemUseDic;
    int itemPropUseCount = 0;
    std::vector<int> collectUnlockList;
    int level = 1;
    std::map<std::string, int> buildlevelData;
    int areaId = -1;
    std::map<std::string, int> dailyPassDic;
    std::int64_t dailyZeroTimeStamp = 0;
    DailyRankingData dailyRankingData;
    std::vector<int> skinUnlockList{1};
    int cacheSkinId = -1;
    int currentSkinId = 1;
    std::map<std::string, int> guideDic;
    int isByteLeftBarCollected = 0;
    int autoReview = 0;
    int isFirstPlay = 0;
    std::vector<int> interList;
    std::map<std::string, int> systemUnlockDic;
    std::vector<int> itemUnlockRewardList;
    std::string first_login_time = "0";
    std::string last_login_time = "0";
    int total_ad_num = 0;
    int continuous_login_day = 0;
    int total_login_day = 0;
    int today_login_time = 0;
    std::string uid;
    std::string uname;
    int cur_round = 1;
    std::string EngineVersion;
    int max_win_streak = 0;
    int temp_max_win_streak = 0;
    int level_win_cnt = 0;
    int level_play_cnt = 0;
    int win_streak_for_act = 0;
};
ENG_JSON_FIELDS(PlayerSaveData, noAd, openMusic, openSound, openVibrate, openAutoRotate, itemDic,
                itemEndlessDic, itemUseDic, itemPropUseCount, collectUnlockList, level, buildlevelData,
                areaId, dailyPassDic, dailyZeroTimeStamp, dailyRankingData, skinUnlockList, cacheSkinId,
                currentSkinId, guideDic, isByteLeftBarCollected, autoReview, isFirstPlay, interList,
                systemUnlockDic, itemUnlockRewardList, first_login_time, last_login_time, total_ad_num,
                continuous_login_day, total_login_day, today_login_time, uid, uname, cur_round, EngineVersion,
                max_win_streak, temp_max_win_streak, level_win_cnt, level_play_cnt, win_streak_for_act)

class DailySiginSaveData : public SaveRecord<DailySiginSaveData> {
public:
    static constexpr std::string_view kTypeName = "DailySiginSaveData";

    int day = 1;
    int lastSignDay = 0;
    int doubleState = 0;
    int lastDoubleSignDay = 0;
    std::string siginTime;  // empty until the first sign-in
    int siginState = 0;
    int HomeGiftPackPop = 0;
    int isClickAward = 0;
};
ENG_JSON_FIELDS(DailySiginSaveData, day, lastSignDay, doubleState, lastDoubleSignDay, siginTime, siginState,
                HomeGiftPackPop, isClickAward)

class GetCoinCdData : public SaveRecord<GetCoinCdData> {
public:
    static constexpr std::string_view kTypeName = "GetCoinCdData";

    std::int64_t AdTimeStamp = 0;
    std::int64_t CardTimeStamp = 0;
};
ENG_JSON_FIELDS(GetCoinCdData, AdTimeStamp, CardTimeStamp)

class ActivitySaveData : public SaveRecord<ActivitySaveData> {
public:
    static constexpr std::string_view kTypeName = "ActivitySaveData";

    int starTreasureNum = 0;
    std::vector<int> levelTreasureCollectList;
};
ENG_JSON_FIELDS(ActivitySaveData, starTreasureNum, levelTreasureCollectList)

class LevelSaveData : public SaveRecord<LevelSaveData> {
public:
    static constexpr std::string_view kTypeName = "LevelSaveData";

    std::map<std::string, int> reviewAdCountDic;
    int reviveCount = 0;
};
ENG_JSON_FIELDS(LevelSaveData, reviewAdCountDic, reviveCount)

class DailyRewardData : public SaveRecord<DailyRewardData> {
public:
    static constexpr std::string_view kTypeName = "DailyRewardData";

    std::int64_t FreeRewardCd = 0;
    int FreeRewardIndex = 0;
    int AdRewardIndex = 0;
};
ENG_JSON_FIELDS(DailyRewardData, FreeRewardCd, FreeRewardIndex, AdRewardIndex)

class LevelRoundSaveNewData : public SaveRecord<LevelRoundSaveNewData> {
public:
    static constexpr std::string_view kTypeName = "LevelRoundSaveNewData";

    std::vector<int> cacheLevelIds;
    int localLevelIdNum = 0;
    std::map<std::string, int> curLevelMapDic;
    std::vector<int> completeLevelIds;
};
ENG_JSON_FIELDS(LevelRoundSaveNewData, cacheLevelIds, localLevelIdNum, curLevelMapDic, completeLevelIds)

// Not one of the stored records.
struct RoundData {
    std::vector<int> cacheLev;
};
ENG_JSON_FIELDS(RoundData, cacheLev)
