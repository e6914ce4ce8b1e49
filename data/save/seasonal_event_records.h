#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/save/base_data.h"

// The records of the seasonal and offer events.

class WinningStreakSaveData : public SaveRecord<WinningStreakSaveData> {
public:
    static constexpr std::string_view kTypeName = "WinningStreakSaveData";

    int lv = 0;
    bool isLevelEnter = false;
    std::int64_t chargeGfitEndTimeStamp = 0;
    bool chargeGiftIsHadPop = false;
    bool chargeGiftIsHadShow = false;
    bool isOpenView = false;
};
ENG_JSON_FIELDS(WinningStreakSaveData, lv, isLevelEnter, chargeGfitEndTimeStamp, chargeGiftIsHadPop,
                chargeGiftIsHadShow, isOpenView)

class UnlimitSupplySaveData : public SaveRecord<UnlimitSupplySaveData> {
public:
    static constexpr std::string_view kTypeName = "UnlimitSupplySaveData";

    std::int64_t endTimeStamp = 0;
    std::int64_t nextStartTime = 0;
    std::int64_t lastRestDataTime = 0;
    int curSupplyId = 1;
    int curScore = 0;
    int level = 0;
    bool isOpenView = false;
};
ENG_JSON_FIELDS(UnlimitSupplySaveData, endTimeStamp, nextStartTime, lastRestDataTime, curSupplyId, curScore,
                level, isOpenView)

class RechargeRebateSaveData : public SaveRecord<RechargeRebateSaveData> {
public:
    static constexpr std::string_view kTypeName = "RechargeRebateSaveData";

    std::vector<int> getAwardList;
    int round = 1;
    int payCnt = 0;
    bool isOpenView = false;
};
ENG_JSON_FIELDS(RechargeRebateSaveData, getAwardList, round, payCnt, isOpenView)

class SweetKitchenSaveData : public SaveRecord<SweetKitchenSaveData> {
public:
    static constexpr std::string_view kTypeName = "SweetKitchenSaveData";

    int id = 1;
    std::int64_t startTimeStamp = 0;
    std::int64_t endTimeStamp = 0;
    std::int64_t getAwardEndTimeStamp = 0;
    std::int64_t nextStartTime = 0;
    std::int64_t lastRestDataTime = 0;
    std::vector<int> getAwardList;
    std::vector<int> canAwardList;
    int curPassCnt = 0;
    bool isInitData = false;
    bool isPopup = false;
};
ENG_JSON_FIELDS(SweetKitchenSaveData, id, startTimeStamp, endTimeStamp, getAwardEndTimeStamp, nextStartTime,
                lastRestDataTime, getAwardList, canAwardList, curPassCnt, isInitData, isPopup)

class ChristmasData : public SaveRecord<ChristmasData> {
public:
    static constexpr std::string_view kTypeName = "ChristmasData";

    std::int64_t endTimeStamp = 0;
    bool isUnlock = false;
    bool isOpenToday = false;
    int lastShopCnt = 0;
};
ENG_JSON_FIELDS(ChristmasData, endTimeStamp, isUnlock, isOpenToday, lastShopCnt)

class StreakActivitySaveData : public SaveRecord<StreakActivitySaveData> {
public:
    static constexpr std::string_view kTypeName = "StreakActivitySaveData";

    std::int64_t StartTimeStamp = 0;
    std::int64_t EndTimeStamp = 0;
    std::int64_t endJoinTimeStamp = 0;
    bool IsShowTips = false;
    bool IsNeedShowSuccess = false;
    bool IsNeedShowFail = false;
    int LastStreakCnt = 0;
    int StreakCnt = 0;
    bool isComplete = false;
    bool isJoin = false;
    bool isInterrupt = false;
    bool isFailSign = false;
};
ENG_JSON_FIELDS(StreakActivitySaveData, StartTimeStamp, EndTimeStamp, endJoinTimeStamp, IsShowTips,
                IsNeedShowSuccess, IsNeedShowFail, LastStreakCnt, StreakCnt, isComplete, isJoin, isInterrupt,
                isFailSign)

class EasterActData : public SaveRecord<EasterActData> {
public:
    static constexpr std::string_view kTypeName = "EasterActData";

    int state = 0;
    bool isJoinIn = false;
    bool isAutoPop = false;
    bool isResult = false;
    bool isPopLoginPage = false;
    int easterLevel = 1;
    int easterUnlockLevel = 1;
    std::vector<int> getProgressAwardList;
    bool isTodayUnlock = false;
    std::vector<int> advanceUnLockLevel;
    std::map<std::string, int> exchangeData;
    bool isPopupExchangeTip = true;
    bool isCanBuyDaily = true;
    // The window the record belongs to (0: written before it was kept, so the one
    // configured now); a new window resets the rest once this one is over.
    std::int64_t actStartTimeStamp = 0;
    std::int64_t actEndTimeStamp = 0;
};
ENG_JSON_FIELDS(EasterActData, state, isJoinIn, isAutoPop, isResult, isPopLoginPage, easterLevel,
                easterUnlockLevel, getProgressAwardList, isTodayUnlock, advanceUnLockLevel, exchangeData,
                isPopupExchangeTip, isCanBuyDaily, actStartTimeStamp, actEndTimeStamp)
