/*
 * Runs the seven-day sign-in on a saved record that holds the current day, the last day claimed,
 * the last day doubled and the date the day began. A claim gathers the rewards, commits them
 * together with the marks, shows them and then publishes the new state. CheckSignData moves the
 * day on, and only once server time is known and the current day has been claimed. It runs from
 * Init and again whenever the server time is set, so a late server answer still counts.
 */
#include "lobby/pages/daily_sigin_controller.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/core/civil_time.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/time/timer_util.h"
#include "framework/widgets/red_point.h"
#include "lobby/pages/pages_ports.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using Quenra::UI::Util::TimerUtil;
using Quenra::Utils::QuenraLogger;

// Strictly "yyyy-MM-dd" of a real date, as the record stores it.
std::optional<eng::CivilTime> ParseDate(std::string_view text) {
    // The shape is checked here so that other date forms which the general parser might accept are
    // refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const auto parsed = eng::civil::Parse(text);
    if (!parsed) return std::nullopt;
    return parsed->time;
}

}  // namespace

DailySiginSaveData& DailySiginController::Data() const {
    if (dailySiginSaveData != nullptr) return *dailySiginSaveData;
    return *DataSaveManager::instance().GetData<DailySiginSaveData>();
}

void DailySiginController::Init() {
    // If the server time is not yet known, the check at the end of Init does nothing and this
    // handler does the work later.
    PubSubManager::instance().Register(Ev::EventId_SetServerTime, *this,
                                       PlainHandler(this, &DailySiginController::OnSetServerTime));
    dailySiginSaveData = DataSaveManager::instance().GetData<DailySiginSaveData>();
    // This only logs; the claim checks test the rewards again themselves.
    for (int day = 1; day <= kDays; ++day)
        if (!HasDayRewards(day)) QuenraLogger::LogError(TAG, fmt::format("第{0}天没有可领取的奖励，该天不可领取", day));
    if (Data().siginTime.empty()) InitData();
    Data().ToLog("签到数据");
    eng::tween::DelayedCall(1.5f, [this] { PublishRedPoint(); }, true, this);
    CheckSignData();
}

bool DailySiginController::IsUnlock() const {
    return SystemUnlock::IsSystemUnlock(SystemUnlockType::DailySign);
}
int DailySiginController::CurDay() const { return Data().day; }
int DailySiginController::LastSignDay() const { return Data().lastSignDay; }
int DailySiginController::LastDoubleSignDay() const { return Data().lastDoubleSignDay; }
int DailySiginController::DoubleState() const { return Data().doubleState; }

// The entry stays after the free claim while doubling is still possible, whereas the red point
// follows the free claim alone.
bool DailySiginController::IsShowDailySign() const {
    QuenraLogger::Log(TAG, "开始检查入口");
    return IsUnlock() && (IsCanGetAward() || IsCanDouble());
}

bool DailySiginController::IsCanGetAward() const {
    return Data().day != Data().lastSignDay && HasDayRewards(Data().day);
}

bool DailySiginController::IsCanDouble() const {
    if (Data().doubleState == 1) return false;
    const std::vector<int> days = ClaimDays(true);
    if (days.empty()) return false;
    for (int day : days)
        if (!HasDayRewards(day)) return false;
    return true;
}

// A table not loaded, a missing row and rewards that cannot be read all give an empty list, which
// HasDayRewards treats as a day that cannot be claimed.
std::vector<RewardInfo> DailySiginController::DayRewards(int day) {
    auto& table = GameConfig::ConfigData::game_dailysign;
    if (!table) return {};
    const auto* row = table->GetById(day);
    if (row == nullptr) return {};
    auto rewards = Utils::GetRewardInfo(row->RewardType, row->RewardAmount);
    return rewards ? *rewards : std::vector<RewardInfo>{};
}

bool DailySiginController::HasDayRewards(int day) {
    return !DayRewards(day).empty();
}

// Day 3 with day 2 claimed last gives {3}, doubled or not. Once day 3 is claimed, a free claim
// gives nothing, while a double claim with day 2 doubled last gives {3} again.
std::vector<int> DailySiginController::ClaimDays(bool isDouble) const {
    const int d = Data().day;
    const int s = Data().lastSignDay;
    std::vector<int> days;
    const int from = (d == s && isDouble) ? Data().lastDoubleSignDay + 1 : s + 1;
    const int to = (d == s && isDouble) ? s : d;
    for (int day = from; day <= to; ++day) days.push_back(day);
    return days;
}

bool DailySiginController::GetAllAward(bool isDouble, std::function<void()> cb) {
    auto& data = Data();
    const int d = data.day;
    const int s = data.lastSignDay;
    if (isDouble ? !IsCanDouble() : !IsCanGetAward()) {
        QuenraLogger::LogWarning(TAG, fmt::format("签到不可领取 day:{0} lastSignDay:{1} double:{2}", d, s, isDouble));
        return false;
    }
    // Collected before the marks change, because ClaimDays reads them from the record.
    std::vector<RewardInfo> rewards;
    for (int day : ClaimDays(isDouble))
        for (const RewardInfo& reward : DayRewards(day)) rewards.push_back(reward);
    // Doubling an unclaimed day pays both shares at once, so a count of 10 becomes 20. After a
    // free claim the first 10 are already paid, so the count stays 10.
    if (d != s && isDouble)
        for (RewardInfo& reward : rewards) reward.count *= 2;

    auto& grant = LobbyPorts::Get<PagesRewardGrant>();
    {
        // the items and the day's claim mark reach the disk together
        SaveCommit commit("DailySign");
        grant.Grant(rewards, "DailySign");
        data.lastSignDay = d;
        if (isDouble) {
            data.doubleState = 1;
            data.lastDoubleSignDay = d;
        }
        data.isClickAward = 1;
        data.SaveData();
        commit.End();
    }
    GameTrackEvent::TrackEvent(isDouble ? "Event_login_ad" : "Event_login_free", {{"day_num", d}});
    // The claim is already committed here, so it does not depend on the reward page being closed.
    grant.Show(rewards, 1, "DailySign", std::move(cb));
    PublishState();
    return true;
}

void DailySiginController::CheckSignData() {
    if (!IsUnlock()) return;
    // only the server's date moves the day: a device clock set ahead would grant a day per start
    if (!TimerUtil::HasServerTime()) return;
    auto& data = Data();
    const std::string today = TimerUtil::GetServerDateTimeString();
    const int order = CompareDates(today, data.siginTime);
    // CompareDates also gives -1 for text that is no date, so both are parsed again and only a
    // real later date is replaced.
    if (order < 0 && ParseDate(today) && ParseDate(data.siginTime)) {
        // written while a clock ran ahead: count from today instead of waiting for that date
        QuenraLogger::LogWarning(TAG, fmt::format("签到日期 {0} 晚于服务器日期 {1}，改为今天", data.siginTime, today));
        data.siginTime = today;
        data.SaveData();
        return;
    }
    if (order <= 0) return;
    // An unclaimed day waits: neither the day nor the stored date changes.
    if (data.isClickAward != 1) return;
    data.siginTime = today;
    data.doubleState = 0;
    // Closes the chance to double earlier days. After day 3 was claimed without doubling, day 4
    // starts with 3 here, so a later double covers only {4}.
    data.lastDoubleSignDay = data.lastSignDay;
    data.isClickAward = 0;
    data.day += 1;
    // After day 7 the count reaches 8 and the record starts over at day 1; InitData does the
    // saving.
    if (data.day > kDays) {
        InitData();
        return;
    }
    data.SaveData();
}

int DailySiginController::CompareDates(std::string_view date1, std::string_view date2) {
    if (date2.empty()) return 1;
    const auto a = ParseDate(date1);
    const auto b = ParseDate(date2);
    if (!a || !b) return -1;
    // Packs the date into one number that sorts by time: month 2, day 1 ends in 0201, above month
    // 1, day 31 with 0131.
    const auto key = [](const eng::CivilTime& t) { return (t.year * 100 + t.month) * 100 + t.day; };
    const int ka = key(*a);
    const int kb = key(*b);
    return ka < kb ? -1 : (ka == kb ? 0 : 1);
}

// Day 1 with last claimed day 0 leaves the first free claim open. isClickAward is not touched
// here.
void DailySiginController::InitData() {
    auto& data = Data();
    data.siginTime = TimerUtil::GetServerDateTimeString();
    data.day = 1;
    data.lastSignDay = 0;
    data.doubleState = 0;
    data.lastDoubleSignDay = 0;
    data.SaveData();
}

// State is published even if the day did not move, so the button and red point are refreshed each
// time.
void DailySiginController::OnSetServerTime() {
    CheckSignData();
    PublishState();
}

void DailySiginController::PublishRedPoint() {
    RedPoint::Event event;
    event.key = RedPoint::Key::DailySignBtn;
    event.has = IsShowRedPoint();
    PubSubManager::instance().Publish(Ev::RedPoint_Set, event);
}

void DailySiginController::PublishState() {
    PublishRedPoint();
    PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
}

}  // namespace Orvane
