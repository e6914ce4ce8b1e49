#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/save/seasonal_event_records.h"
#include "engine/core/object.h"
#include "events/seasonal/streak/streak_act_page_vo.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The weekly streak challenge: from Tuesday 00:00 to Thursday 00:00 (local) a player may join
// a 24-hour run; each won normal level is one step of seven, a loss after the first win
// breaks the run, and the seventh win completes it with the constant table's
// streak_activity_awrd. The completion reward is granted the moment the seventh win is
// counted, in the same commit as the run's completion; the run page's animation only shows it.
class StreakActivityController : public Singleton<StreakActivityController>, public eng::Object {
public:
    static constexpr const char* TAG = "StreakActivityController";
    // weekday numbers of the join window, Sunday 0 .. Saturday 6
    static constexpr std::array<int, 2> WEEK_OPEN = {2, 3};
    static constexpr int kMaxStreak = 7;
    static constexpr int kEndActDay = 4;
    static constexpr std::int64_t kRunSeconds = 86400;
    // How long a lobby step waits for the page it asked for before the chain goes on.
    static constexpr float kPageWaitSeconds = 5.0f;

    StreakActivityController();
    ~StreakActivityController() override;

    void Init();

    bool IsUnlock() const;
    bool IsJoin() const { return Record().isJoin; }
    bool IsComplete() const { return Record().isComplete; }
    bool IsInterrupt() const { return Record().isInterrupt; }
    int LastStreakCnt() const { return Record().LastStreakCnt; }
    int StreakCnt() const { return Record().StreakCnt; }
    bool IsNeedShowSuccess() const { return Record().IsNeedShowSuccess; }
    bool IsNeedShowFail() const { return Record().IsNeedShowFail; }
    std::int64_t EndActTime() const { return Record().EndTimeStamp; }
    std::int64_t EndJoinTimeStamp() const { return Record().endJoinTimeStamp; }
    static constexpr int MaxStreak() { return kMaxStreak; }
    static constexpr int EndActDay() { return kEndActDay; }
    std::string ProgressValStr() const;
    const std::vector<RewardInfo>& BoxRewardInfoAry() const { return boxRewardInfoAry; }

    bool IsEndTime() const;
    bool IsShowStreakActivityEnter() const;
    bool InInActivity() const;
    bool IsCanJoin() const;

    void JoinActivity();
    // The level flow, once per won normal level.
    void AddStreak();
    void UpdateFailSign(bool isFailSign);
    void UpdateShowDataVal(StreakActOpenType openType);
    // The run page, at the end of the seventh step: shows the reward granted with the win.
    void OnStreakComplete();

    void OpenStreakActPage(std::any data, std::function<void()> ac);
    void OpenStreakActJoinPage(std::any data, std::function<void()> ac);
    void OpenStreakActTipsPage(std::any data, std::function<void()> ac);

    // The lobby's pop-up steps: each calls `cb` when it opens nothing, and also when the page
    // it asked for was refused or has not shown within kPageWaitSeconds (logged).
    void ProcedureStreakActJoin(std::function<void()> cb);
    void ProcedureStreakActPage(std::function<void()> cb);

    bool isCheckEnter = true;
    bool isPopJoinView = false;

private:
    StreakActivitySaveData& Record() const;
    void UpdateData();
    void ResetData();
    void EndActOpa(int cnt);
    void ResetStreak();
    void CompleteRun();
    void UpdateRedPoint() const;
    void OnLevelExit(const std::any& payload);
    // Opens the page and calls `cb` unless it shows within the wait.
    void OpenAndWatch(const char* page, std::any data, std::function<void()> onShown, std::function<void()> cb);

    mutable StreakActivitySaveData* streakActSaveData = nullptr;
    std::vector<RewardInfo> boxRewardInfoAry;
};

}  // namespace Orvane
