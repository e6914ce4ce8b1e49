/*
 * Keeps the player's streak run in the saved record and drives the pages that show it. Init reads
 * the reward, then settles what happened while the app was closed; JoinActivity starts a run,
 * AddStreak counts wins up to CompleteRun, and a failed level or an overrun end breaks it. These
 * steps set show flags in the record, which ProcedureStreakActPage later turns into an animation
 * and UpdateShowDataVal clears. Ends that come by time are written back at Init; in between, the
 * queries merely compute them.
 */
#include "events/seasonal/streak/streak_activity_controller.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/async/routine.h"
#include "engine/loop/time.h"
#include "engine/system/calendar.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/time/event_calendar.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "framework/widgets/red_point.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_page_vo.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

std::int64_t Now() { return EventCalendar::Now(); }

bool InWindow(std::int64_t now) {
    const int weekday = eng::calendar::LocalWeekday(now);
    const auto& days = StreakActivityController::WEEK_OPEN;
    return std::find(days.begin(), days.end(), weekday) != days.end();
}

std::int64_t ThisThursday(std::int64_t now) {
    return EventCalendar::WeekdayMidnight(now, StreakActivityController::kEndActDay);
}

const char* Text(bool b) { return b ? "True" : "False"; }

// Frame by frame until the page is on screen; refused (neither loading nor shown) or not on
// screen within the wait, the lobby chain is let go on.
eng::Routine WatchPage(const char* page, int id, std::shared_ptr<bool> shown, std::function<void()> onShown,
                       std::function<void()> cb) {
    // Measured on the unscaled clock, so slowed or paused game time does not stretch the lobby's
    // wait.
    const double start = eng::Time::UnscaledTimeSinceStart();
    co_await eng::WaitForNextFrame{};
    for (;;) {
        UIManager& ui = UIManager::instance();
        // Tested before IsLoading, since a page already on screen is no longer loading and would
        // otherwise pass for refused. The flag stays set, so a page that showed and closed between
        // two checks still counts. On this path cb is dropped uncalled.
        if (*shown || ui.IsShowView(id)) {
            if (onShown) onShown();
            co_return;
        }
        const char* why = nullptr;
        if (!ui.IsLoading(id)) {
            why = "was refused";
        } else if (eng::Time::UnscaledTimeSinceStart() - start >= StreakActivityController::kPageWaitSeconds) {
            why = "has not shown in time";
        }
        if (why != nullptr) {
            QuenraLogger::LogWarning(StreakActivityController::TAG,
                                     fmt::format("{0} {1}; the lobby goes on", page, why));
            if (cb) cb();
            co_return;
        }
        co_await eng::WaitForNextFrame{};
    }
}

}  // namespace

StreakActivityController::StreakActivityController() = default;

StreakActivityController::~StreakActivityController() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

// Fetched on first use and then kept, so the queries also work before Init. The save manager owns
// the record; the setters here change it in place and must call SaveData themselves.
StreakActivitySaveData& StreakActivityController::Record() const {
    if (streakActSaveData == nullptr)
        streakActSaveData = DataSaveManager::instance().GetData<StreakActivitySaveData>();
    return *streakActSaveData;
}

void StreakActivityController::Init() {
    PubSubManager::instance().Register(Ev::EventId_Game_LevelExit, *this,
                                       PayloadHandler(this, &StreakActivityController::OnLevelExit));
    // The reward has to be read before UpdateData, which may call CompleteRun and grant it at
    // once. A missing table or row leaves the list empty.
    boxRewardInfoAry.clear();
    const auto& table = GameConfig::ConfigData::game_const;
    if (const auto* row = table ? table->GetById(1, false) : nullptr) {
        boxRewardInfoAry = Utils::GetRewardInfoByAry(row->streak_activity_awrd).value_or(std::vector<RewardInfo>{});
    }
    streakActSaveData = DataSaveManager::instance().GetData<StreakActivitySaveData>();
    UpdateData();
    UpdateRedPoint();
    Record().ToLog("连胜活动数据");
}

bool StreakActivityController::IsUnlock() const {
    return SystemUnlock::IsSystemUnlock(SystemUnlockType::StreakActivity);
}

std::string StreakActivityController::ProgressValStr() const {
    return fmt::format("{0}/{1}", StreakCnt(), kMaxStreak);
}

// Three cases. Not joined: over unless today is a window day and the stored join stamp has not
// passed; a stamp left from last week thus reads as ended until ResetData renews it. Joined on a
// window day: the join stamp decides. Joined on another day: the run's own end decides.
bool StreakActivityController::IsEndTime() const {
    const StreakActivitySaveData& r = Record();
    const std::int64_t now = Now();
    const bool inWindow = InWindow(now);
    if (!r.isJoin) return !(inWindow && now <= r.endJoinTimeStamp);
    // a run joined on a window day ends with the window there, whatever its own end
    if (inWindow) return now > r.endJoinTimeStamp;
    // A run from Wednesday 23:00 is therefore live until Thursday 23:00. An end stamp of 0 counts
    // as no end.
    return r.EndTimeStamp >= 1 && now > r.EndTimeStamp;
}

bool StreakActivityController::IsShowStreakActivityEnter() const {
    return IsUnlock() && !IsComplete() && !IsEndTime();
}

bool StreakActivityController::InInActivity() const { return IsShowStreakActivityEnter() && IsJoin(); }

// Compares with the stored stamp alone; the weekday is judged in IsEndTime.
bool StreakActivityController::IsCanJoin() const { return Now() <= Record().endJoinTimeStamp; }

// Order matters: an owed reward is granted first, because the resets below wipe the count it rests
// on. Unjoined and completed runs are reset without a fall, a run cut short is reported as failed,
// and a pending fail sign is settled last.
void StreakActivityController::UpdateData() {
    StreakActivitySaveData& r = Record();
    // seven wins counted by a version that granted only at the end of the run page's
    // animation: the reward is owed
    if (r.isJoin && !r.isComplete && r.StreakCnt >= kMaxStreak) CompleteRun();
    const std::int64_t now = Now();
    const bool ended = IsEndTime();
    QuenraLogger::Log(fmt::format("当前时间戳：{0} , 结束时间戳：{1} ,活动是否结束：{2}", now, r.endJoinTimeStamp,
                                  Text(ended)));
    if (!r.isJoin || r.isComplete) {
        if (ended) ResetData();
    } else if (ended) {
        // The count is copied because ResetData zeroes it, and EndActOpa has to come second
        // because ResetData would clear the fall flags it sets.
        const int count = r.StreakCnt;
        ResetData();
        if (count < kMaxStreak) EndActOpa(count);
    } else if (r.EndTimeStamp >= 1 && now > r.EndTimeStamp) {
        // Reached on a window day when the run's own 24 hours are over: joined Tuesday 01:00,
        // started again Wednesday 12:00. The join stamp is kept, so the player may join again.
        EndActOpa(r.StreakCnt);
    }
    if (Record().isFailSign) ResetStreak();
}

void StreakActivityController::ResetData() {
    StreakActivitySaveData& r = Record();
    r.IsShowTips = false;
    r.IsNeedShowSuccess = false;
    r.IsNeedShowFail = false;
    r.isComplete = false;
    r.isJoin = false;
    r.isInterrupt = false;
    r.isFailSign = false;
    r.StreakCnt = 0;
    r.endJoinTimeStamp = ThisThursday(Now());
    r.SaveData();
}

void StreakActivityController::EndActOpa(int cnt) {
    GameTrackEvent::TrackEvent("Event_jungle_fail", {{"win_levels", cnt}});
    // Lets the next ProcedureStreakActPage skip its entrance check once; after the window the
    // entrance is gone and the fall would otherwise not be shown.
    isCheckEnter = false;
    StreakActivitySaveData& r = Record();
    r.LastStreakCnt = cnt;
    r.StreakCnt = 0;
    r.isJoin = false;
    r.isInterrupt = true;
    r.IsNeedShowFail = true;
    r.SaveData();
}

void StreakActivityController::ResetStreak() {
    StreakActivitySaveData& r = Record();
    // A loss before the first win costs nothing, and levels that are not normal do not break the
    // run. Once broken, isJoin is false, so a repeated call changes nothing.
    if (r.isComplete || !r.isJoin || !LevelController::instance().IsNormalLevel() || r.StreakCnt == 0) return;
    GameTrackEvent::TrackEvent("Event_jungle_fail", {{"win_levels", r.StreakCnt}});
    r.IsNeedShowSuccess = false;
    r.IsNeedShowFail = true;
    r.isJoin = false;
    r.isInterrupt = true;
    r.LastStreakCnt = r.StreakCnt;
    r.StreakCnt = 0;
    r.isFailSign = false;
    r.SaveData();
}

void StreakActivityController::OnLevelExit(const std::any& payload) {
    const auto* exitType = std::any_cast<LevelExitType>(&payload);
    if (exitType == nullptr || *exitType != LevelExitType::Fail) return;
    ResetStreak();
    QuenraLogger::Log(TAG, "中断了");
}

// Expects the caller to have checked the window; a second join is all it refuses. The record is
// saved before the page opens and the event goes out, so both find the run joined.
void StreakActivityController::JoinActivity() {
    StreakActivitySaveData& r = Record();
    if (r.isJoin) return;
    const std::int64_t now = Now();
    r.isJoin = true;
    r.StartTimeStamp = now;
    r.EndTimeStamp = now + kRunSeconds;
    r.isComplete = false;
    r.isInterrupt = false;
    r.isFailSign = false;
    r.IsNeedShowSuccess = false;
    r.IsNeedShowFail = false;
    r.StreakCnt = 0;
    r.endJoinTimeStamp = ThisThursday(now);
    r.SaveData();
    OpenStreakActPage({}, nullptr);
    PubSubManager::instance().Publish(Ev::EventID_StreakAct_Join);
    UpdateRedPoint();
}

void StreakActivityController::AddStreak() {
    StreakActivitySaveData& r = Record();
    // The run's end is not looked at: a win after it still counts until the next Init settles the
    // run. An eighth win stops here.
    if (r.isComplete || !r.isJoin || r.StreakCnt >= kMaxStreak) return;
    r.IsNeedShowSuccess = true;
    r.IsNeedShowFail = false;
    r.StreakCnt += 1;
    if (r.StreakCnt < kMaxStreak) {
        r.SaveData();
        return;
    }
    CompleteRun();
}

// The seventh win: the reward and the run's completion reach the disk together (inside the
// level win's own commit when the flow counts it), before any page shows them.
void StreakActivityController::CompleteRun() {
    StreakActivitySaveData& r = Record();
    {
        SaveCommit commit("StreakActivityComplete");
        if (boxRewardInfoAry.empty()) QuenraLogger::LogWarning(TAG, "streak_activity_awrd gives no reward");
        RewardHelper::OnRewardSaveData(boxRewardInfoAry, "StreakActivity");
        r.isInterrupt = false;
        r.isFailSign = false;
        r.isComplete = true;
        r.SaveData();
        commit.End();
    }
    // Sent after the commit has ended, so listeners already see IsComplete, which hides the
    // entrance.
    PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
    GameTrackEvent::TrackEvent("Event_jungle_finish");
}

void StreakActivityController::OnStreakComplete() {
    if (!IsComplete() || boxRewardInfoAry.empty()) return;
    RewardHelper::OnRewardShowView(boxRewardInfoAry, nullptr, nullptr, 1, "");
}

// Saved at once so that the sign survives a kill of the app; the next Init finds it and breaks the
// run through ResetStreak.
void StreakActivityController::UpdateFailSign(bool isFailSign) {
    Record().isFailSign = isFailSign;
    Record().SaveData();
}

void StreakActivityController::UpdateShowDataVal(StreakActOpenType openType) {
    StreakActivitySaveData& r = Record();
    if (openType == StreakActOpenType::ShowFail) r.IsNeedShowFail = false;
    if (openType == StreakActOpenType::ShowSuccess) r.IsNeedShowSuccess = false;
    r.SaveData();
}

void StreakActivityController::UpdateRedPoint() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::StreakActivityBtn;
    badge.has = !Record().isJoin;
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

namespace {

// False means the page could not even be asked for, and then ac is not called. True promises no
// more than the request: whether the page really shows is left to WatchPage.
bool Push(const char* page, std::any data, std::function<void()> ac) {
    const int id = UIConfig::GetId(page);
    if (id == 0 || !UIManager::HasInstance() || !UIManager::instance().IsInited()) {
        QuenraLogger::LogError(StreakActivityController::TAG, std::string("no page ") + page);
        return false;
    }
    UIManager::instance().PushView(id, std::move(data), std::move(ac));
    return true;
}

}  // namespace

void StreakActivityController::OpenStreakActPage(std::any data, std::function<void()> ac) {
    Push(UIConfig::UIStreakActivityPage, std::move(data), std::move(ac));
}

void StreakActivityController::OpenStreakActJoinPage(std::any data, std::function<void()> ac) {
    Push(UIConfig::UIStreakActivityJoinPage, std::move(data), std::move(ac));
}

void StreakActivityController::OpenStreakActTipsPage(std::any data, std::function<void()> ac) {
    Push(UIConfig::UIStreakActivityTipPage, std::move(data), std::move(ac));
}

void StreakActivityController::OpenAndWatch(const char* page, std::any data, std::function<void()> onShown,
                                            std::function<void()> cb) {
    // Shared by the page's callback and the routine, since both outlive this call.
    auto shown = std::make_shared<bool>(false);
    if (!Push(page, std::move(data), [shown] { *shown = true; })) {
        QuenraLogger::LogWarning(TAG, std::string(page) + " was refused; the lobby goes on");
        if (cb) cb();
        return;
    }
    eng::StartRoutine(*this, WatchPage(page, UIConfig::GetId(page), shown, std::move(onShown), std::move(cb)));
}

void StreakActivityController::ProcedureStreakActJoin(std::function<void()> cb) {
    const auto* player = DataSaveManager::instance().GetData<PlayerSaveData>();
    const StreakActivitySaveData& r = Record();
    if (isPopJoinView || !IsShowStreakActivityEnter() || player == nullptr || player->total_login_day < 2 ||
        r.IsShowTips || r.isJoin) {
        if (cb) cb();
        return;
    }
    // Marked once the page is on screen, so a refused page is offered again at the next lobby
    // visit. ResetData clears the mark for the next round.
    OpenAndWatch(UIConfig::UIStreakActivityJoinPage, {}, [this] {
        Record().IsShowTips = true;
        Record().SaveData();
    }, std::move(cb));
}

void StreakActivityController::ProcedureStreakActPage(std::function<void()> cb) {
    const StreakActivitySaveData& r = Record();
    bool countdown = false;
    if (isCheckEnter) {
        // a completed run's step-up still shows though its entrance is gone
        const bool entrance = IsShowStreakActivityEnter();
        // A fall alone does not pass here; it needs the entrance or the one-time skip set by
        // EndActOpa. A pending success passes, without countdown if the entrance is gone.
        if (!entrance && !r.IsNeedShowSuccess) {
            if (cb) cb();
            return;
        }
        countdown = entrance;
    } else {
        isCheckEnter = true;
    }
    if (!r.IsNeedShowSuccess && !r.IsNeedShowFail) {
        if (cb) cb();
        return;
    }
    auto vo = std::make_shared<UIStreakActPageVo>();
    vo->openType = r.IsNeedShowSuccess ? StreakActOpenType::ShowSuccess : StreakActOpenType::ShowFail;
    vo->isCountDown = countdown;
    // std::any keeps the exact type, so the receiver must cast to shared_ptr of UIStreakActPageVo,
    // not of UIVo.
    OpenAndWatch(UIConfig::UIStreakActivityPage, std::shared_ptr<UIStreakActPageVo>(std::move(vo)), nullptr,
                 std::move(cb));
}

}  // namespace Orvane
