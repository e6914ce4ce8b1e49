#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

class DailySiginSaveData;

namespace Orvane {

// The seven-day sign-in over `DailySiginSaveData`: the day's free claim, the advertisement
// double, and the day moving on by one at start-up once the day was claimed.
class DailySiginController : public Singleton<DailySiginController>, public eng::Object {
public:
    static constexpr const char* TAG = "DailySigin";
    static constexpr int kDays = 7;

    // Binds the record, checks the seven reward rows, moves the day when due.
    void Init();

    bool IsUnlock() const;
    bool IsOpen() const { return IsUnlock(); }
    int CurDay() const;
    int LastSignDay() const;
    int LastDoubleSignDay() const;
    int DoubleState() const;

    bool IsShowDailySign() const;
    // The free claim of the day is open (and the day has rewards to give).
    bool IsCanGetAward() const;
    bool IsShowRedPoint() const { return IsCanGetAward(); }
    // Whether the double button may claim: not yet doubled and its days all have rewards.
    bool IsCanDouble() const;

    // The claim; `cb` runs when the reward page closes. False (logged, nothing changed)
    // when the claim is not open or one of its days has no reward row.
    bool GetAllAward(bool isDouble, std::function<void()> cb);
    // The day move.
    void CheckSignData();
    // "yyyy-MM-dd" dates: 1 when date2 is empty, -1 when either does not parse, else -1, 0
    // or 1 as date1 is earlier, equal or later.
    static int CompareDates(std::string_view date1, std::string_view date2);
    void InitData();

    // The rewards of one day, nothing when its row is missing or does not pair.
    static std::vector<RewardInfo> DayRewards(int day);
    static bool HasDayRewards(int day);

private:
    DailySiginSaveData& Data() const;
    void OnSetServerTime();
    void PublishState();
    void PublishRedPoint();
    // The days a claim grants, in order.
    std::vector<int> ClaimDays(bool isDouble) const;

    DailySiginSaveData* dailySiginSaveData = nullptr;
};

}  // namespace Orvane
