#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/save/base_data.h"
#include "engine/json/date_time.h"

// The records of the progress events: win turntable, season pass, weekly tasks, race and
// the two collection events. Collection `state`: 0 not running, 1 running, 2 results due.

struct TurntableGuaranteInfo {
    int num = 0;
    int releaseLevel = 0;
};
ENG_JSON_FIELDS(TurntableGuaranteInfo, num, releaseLevel)

class TurntableSaveData : public SaveRecord<TurntableSaveData> {
public:
    static constexpr std::string_view kTypeName = "TurntableSaveData";

    std::map<std::string, int> progressDic;
    std::map<std::string, std::vector<int>> boxCollectDic;
    std::map<std::string, TurntableGuaranteInfo> guaranteDic;
    std::map<std::string, TurntableGuaranteInfo> guaranteBoxDic;
    int totalCollectNum = 0;
    int totalCollectBoxNum = 0;
    int currentProgress = 0;
    int maxProgress = 5;
    bool isFree = false;
    bool isAutoPop = false;
    std::map<std::string, std::vector<int>> collectIdDic;
};
ENG_JSON_FIELDS(TurntableSaveData, progressDic, boxCollectDic, guaranteDic, guaranteBoxDic, totalCollectNum,
                totalCollectBoxNum, currentProgress, maxProgress, isFree, isAutoPop, collectIdDic)

enum class PassState { None = 0, Activated = 1, InBooking = 2 };

struct PassProgress {
    int ThemId = 0;
    int Level = 0;
    int RateProgress = 0;
    bool IsFinish = false;
    bool IsNGetReward = false;
    bool IsHGetReward = false;
};
ENG_JSON_FIELDS(PassProgress, ThemId, Level, RateProgress, IsFinish, IsNGetReward, IsHGetReward)

// A lookup key of pass rows; never stored.
struct PassStep {
    int ThemeId = 0;
    int Level = 0;
    friend auto operator<=>(const PassStep&, const PassStep&) = default;
};

class PassData : public SaveRecord<PassData> {
public:
    static constexpr std::string_view kTypeName = "PassData";

    eng::DateTime PassStartTime = eng::DateTime::Min();
    eng::DateTime BookPassStartTime = eng::DateTime::Min();
    int Level = 0;
    std::map<std::string, PassProgress> ProgressDic;  // "theme_level"
    ::PassState PassState = ::PassState::None;
    bool IsBuyPass = false;
    bool IsBuyHeightPass = false;
    bool IsBuyUpgratePass = false;
    int Theme = 1;
    bool IsShowTips = false;
    std::map<std::string, int> StagingProgressDic;  // by theme
    std::map<std::string, int> BankDic;             // by theme
    bool IsResult = false;
    // When the last cycle ended, and when each purchase flag was recorded: one recorded at or
    // after the ended cycle's end belongs to the next cycle, so the next activation keeps it.
    eng::DateTime PassEndTime = eng::DateTime::Min();
    eng::DateTime BuyPassTime = eng::DateTime::Min();
    eng::DateTime BuyHeightPassTime = eng::DateTime::Min();
    eng::DateTime BuyUpgratePassTime = eng::DateTime::Min();

    // The current theme's entries; reading creates a missing one with 0.
    int BankProgress();
    void SetBankProgress(int value);
    int StagingProgress();
    void SetStagingProgress(int value);

    // Both properties are written with the record but never read back: the maps carry the
    // same values, and reading them first would land on whatever theme was current then.
    void JsonWriteExtra(eng::json::OrderedJson& out) const;
};
ENG_JSON_FIELDS(PassData, PassStartTime, BookPassStartTime, Level, ProgressDic, PassState, IsBuyPass,
                IsBuyHeightPass, IsBuyUpgratePass, Theme, IsShowTips, StagingProgressDic, BankDic, IsResult,
                PassEndTime, BuyPassTime, BuyHeightPassTime, BuyUpgratePassTime)

struct WeeklyTaskInfo {
    int id = 0;
    std::string key;
    int curNum = 0;
    int maxNum = 0;
    bool isCollect = false;
};
ENG_JSON_FIELDS(WeeklyTaskInfo, id, key, curNum, maxNum, isCollect)

class WeeklyTaskSaveData : public SaveRecord<WeeklyTaskSaveData> {
public:
    static constexpr std::string_view kTypeName = "WeeklyTaskSaveData";

    int round = 0;
    std::int64_t dailyZeroStampEnd = 0;
    std::int64_t weeklyZeroStampEnd = 0;
    bool isUseNewCfg = false;
    int group = 1;
    std::vector<WeeklyTaskInfo> currentInfoList;
    std::vector<int> collectIds;
    int boxProgress = 0;
    std::vector<int> boxCollectCacheList;
    std::vector<int> boxCollectList;
    bool progressChanged = false;
    // stages paid at a week's end that the player has not been shown yet
    std::vector<int> boxCollectShowList;
};
ENG_JSON_FIELDS(WeeklyTaskSaveData, round, dailyZeroStampEnd, weeklyZeroStampEnd, isUseNewCfg, group,
                currentInfoList, collectIds, boxProgress, boxCollectCacheList, boxCollectList,
                progressChanged, boxCollectShowList)

struct RaceUserInfo {
    bool isOwn = false;
    int id = 0;
    bool isComplete = false;
    std::string name;
    int rank = 0;
    int skinId = 0;
    int skinFrameId = 0;
    int passLevel = 0;
    int durationMinute = 0;
    std::int64_t lastTimeStamp = 0;
    std::vector<int> randomPassLevels;
};
ENG_JSON_FIELDS(RaceUserInfo, isOwn, id, isComplete, name, rank, skinId, skinFrameId, passLevel,
                durationMinute, lastTimeStamp, randomPassLevels)

class RaceSaveData : public SaveRecord<RaceSaveData> {
public:
    static constexpr std::string_view kTypeName = "RaceSaveData";

    bool isAutoPop = true;
    bool isJoin = false;
    bool isComplete = false;
    std::int64_t lastTimeStamp = 0;
    int startLevel = 0;
    int endLevel = 0;
    int lastRank = 0;
    int topic = 1;
    std::vector<RaceUserInfo> raceUserInfos;
};
ENG_JSON_FIELDS(RaceSaveData, isAutoPop, isJoin, isComplete, lastTimeStamp, startLevel, endLevel, lastRank,
                topic, raceUserInfos)

class CollectionPersonalSaveData : public SaveRecord<CollectionPersonalSaveData> {
public:
    static constexpr std::string_view kTypeName = "CollectionPersonalSaveData";

    int id = 1;
    int state = 0;
    std::int64_t startTimeStamp = 0;
    std::int64_t endTimeStamp = 0;
    std::int64_t endRewardTimeStamp = 0;
    std::int64_t nextStartTimeStamp = 0;
    bool isAutoPop = false;
    int collectNum = 0;
    std::vector<int> collectRewardBoxList;
    bool isPurcaseGift = false;
    bool isResult = false;
    int lastCollectRewardBoxIndex = -1;
};
ENG_JSON_FIELDS(CollectionPersonalSaveData, id, state, startTimeStamp, endTimeStamp, endRewardTimeStamp,
                nextStartTimeStamp, isAutoPop, collectNum, collectRewardBoxList, isPurcaseGift, isResult,
                lastCollectRewardBoxIndex)

struct CollectionRaceUserInfo {
    bool isOwn = false;
    int ruleId = 0;
    int collectNum = 0;
    int rank = 0;
    std::string name;
    int skinId = 0;
    int skinFrameId = 0;
};
ENG_JSON_FIELDS(CollectionRaceUserInfo, isOwn, ruleId, collectNum, rank, name, skinId, skinFrameId)

class CollectionRaceSaveData : public SaveRecord<CollectionRaceSaveData> {
public:
    static constexpr std::string_view kTypeName = "CollectionRaceSaveData";

    int id = 1;
    int state = 0;
    std::int64_t startTimeStamp = 0;
    std::int64_t endTimeStamp = 0;
    std::int64_t endRewardTimeStamp = 0;
    std::int64_t nextStartTimeStamp = 0;
    bool isAutoPop1 = false;
    bool isAutoPop2 = false;
    std::int64_t lastUpdateCollectionAddTime = 0;
    bool isJoinIn = false;
    int collectNum = 0;
    bool isCollectReward = false;
    std::vector<CollectionRaceUserInfo> userInfos;
    bool isPurcaseGift = false;
    bool isResult = false;
};
ENG_JSON_FIELDS(CollectionRaceSaveData, id, state, startTimeStamp, endTimeStamp, endRewardTimeStamp,
                nextStartTimeStamp, isAutoPop1, isAutoPop2, lastUpdateCollectionAddTime, isJoinIn, collectNum,
                isCollectReward, userInfos, isPurcaseGift, isResult)
