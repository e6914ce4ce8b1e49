/*
 * Runs a dated event whose levels open day by day, from its configured window through login,
 * progress and exchange rewards to the final payout. Init reads the window, settles the saved
 * record against it, loads the tables and starts a one-second timer that keeps the state current;
 * bus events drive the daily reset and level unlocking. The methods share one save record, reached
 * through Record() and written by Save(). Payouts that change items and the record together are
 * bracketed by a SaveCommit, with reward views shown after it ends.
 */
#include "events/seasonal/easter/easter_act_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/tesk_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/core/utils.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "lobby/build/build_home_controller.h"
#include "puzzle/level/level_controller.h"
#include "shop/purchase/shop_controller.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

constexpr int kItemStar = 1;
constexpr const char* kScene = "EasterActivity";

std::int64_t Now() { return EventCalendar::Now(); }

std::string LocalText(std::int64_t stamp) { return eng::calendar::FormatLocal(stamp, "yyyy-MM-dd HH:mm:ss"); }

// Calendar days from the local date of `from` to that of `to`: a day of a clock change
// counts as one day, whatever its hours.
std::int64_t LocalDaysBetween(std::int64_t from, std::int64_t to) {
    // Rounding absorbs a clock change: a 23-hour day is 82800 / 86400 = 0.96 and a 25-hour day
    // 1.04, and both become 1, where truncation would turn the short day into 0. The result is
    // negative when `to` falls on an earlier date.
    const double seconds = static_cast<double>(EventCalendar::LocalMidnight(to) - EventCalendar::LocalMidnight(from));
    return static_cast<std::int64_t>(std::llround(seconds / 86400.0));
}

// Returns pointers that still belong to the reader, so the table must stay loaded as long as the
// list is used. A missing table gives an empty list. The order by id matters because
// GetProgressAwardState and GetLevelRewardInfo look up a row at position id - 1, which holds only
// while the ids run from 1 without gaps.
template <typename Row, typename Reader>
std::vector<const Row*> SortedRows(const std::unique_ptr<Reader>& reader) {
    std::vector<const Row*> rows;
    if (!reader) return rows;
    for (const Row* row : reader->GetAll()) rows.push_back(row);
    std::sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->id < b->id; });
    return rows;
}

// When the page has no id or the UI is not ready, this logs an error and drops the request; `ac`
// is then not called, so a caller that waits for it has to check beforehand, as
// ProcedureEasterLogin does.
void PushPage(const char* name, std::any data, std::function<void()> ac) {
    const int id = UIConfig::GetId(name);
    if (id == 0 || !UIManager::HasInstance() || !UIManager::instance().IsInited()) {
        QuenraLogger::LogError(EasterActController::TAG, std::string("no page ") + name);
        return;
    }
    UIManager::instance().PushView(id, std::move(data), std::move(ac));
}

}  // namespace

EasterActController::EasterActController() = default;

// The bus and the timer hold callbacks into this object, so both must let go before it dies. The
// HasInstance checks keep shutdown from reaching for a manager that no longer exists.
EasterActController::~EasterActController() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
}

// Fetches the record on first use, so getters work before Init has run. It is const yet hands out
// a writable reference; changes made through it reach the save only with Save().
EasterActData& EasterActController::Record() const {
    if (data == nullptr) data = DataSaveManager::instance().GetData<EasterActData>();
    return *data;
}

void EasterActController::Save() { Record().SaveData(); }

// The order matters: the record is settled against the window just read, and UpdateActState then
// works from the flags that settling may have reset.
void EasterActController::Init() {
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_NewDaily, *this, PlainHandler(this, &EasterActController::OnSecondDay));
    bus.Register(Ev::EventId_SetServerTime, *this, PlainHandler(this, &EasterActController::UpdateUnLockLevel));
    bus.Register(Ev::Shop_InfoUpDate, *this, PlainHandler(this, &EasterActController::ShopInfoUpdate));
    data = DataSaveManager::instance().GetData<EasterActData>();
    ReadWindow();
    SettleRecordWindow();
    QuenraLogger::Log(TAG, fmt::format("复活节：IsOpen:{0},时间：{1},{2}", isInActTime ? "True" : "False",
                                       LocalText(startTimeStamp), LocalText(endActTimeStamp)));
    LoadTables();
    // Dropping the previous timer first keeps a repeated Init from leaving two of them ticking.
    TimerManager::instance().UnRegister(GetInstanceId());
    TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &EasterActController::UpdateActState),
                                      true);
    // Sets the state at once instead of leaving a stale one in place until the first tick a second
    // later.
    UpdateActState();
    UpdateUnLockLevel();
    Record().ToLog("复活节数据");
}

// A window the backend sent wrong must not stop start-up: the event stays closed this run.
void EasterActController::ReadWindow() {
    window = ParseEasterWindow(TeskConfig::data().EASTER_TIME);
    if (!window) {
        const auto& texts = TeskConfig::data().EASTER_TIME;
        std::string shown;
        for (const auto& t : texts) shown += (shown.empty() ? "" : ", ") + t;
        QuenraLogger::LogWarning(TAG, "EASTER_TIME unreadable, the event stays closed: [" + shown + "]");
        // With no window, SettleRecordWindow and UpdateUnLockLevel return without touching the
        // record, and UpdateActState resolves to Closed.
        startTimeStamp = endActTimeStamp = endRaceTimeStamp = 0;
        isInActTime = false;
        return;
    }
    startTimeStamp = window->start;
    endActTimeStamp = window->end;
    endRaceTimeStamp = window->ClosingStart();
    isInActTime = window->Contains(Now());
}

// Compares the window stored in the record with the configured one. No stored end means adopting
// the configured dates, equal dates mean nothing to do, and changed dates mean either a moved
// event or a new one. Only a new one resets progress.
void EasterActController::SettleRecordWindow() {
    if (!window) return;
    EasterActData& r = Record();
    // a record from before the window was kept belongs to the window configured now
    if (r.actEndTimeStamp == 0) {
        r.actStartTimeStamp = window->start;
        r.actEndTimeStamp = window->end;
        Save();
        return;
    }
    if (r.actStartTimeStamp == window->start && r.actEndTimeStamp == window->end) return;
    // The stored end decides, not the new dates. With a record for the 1st to the 10th and a
    // config for the 5th to the 20th, a start on the 8th keeps the progress, while a start on the
    // 12th begins a new event.
    if (Now() <= r.actEndTimeStamp) {
        // the running event moved its dates: same event, same progress
        r.actStartTimeStamp = window->start;
        r.actEndTimeStamp = window->end;
        Save();
        return;
    }
    SaveCommit commit("EasterNewWindow");
    // the eggs of a window whose results were never shown are still paid
    if (r.isJoinIn && !r.isResult) {
        const int eggs = ItemController::instance().GetItemCount(kItemEasterEgg);
        // All eggs go, including an odd one: 5 eggs pay 2 stars, and a single egg pays nothing but
        // is still removed, so none carry into the new window.
        ItemController::instance().ClearItemCount(kItemEasterEgg);
        if (eggs >= 2) RewardHelper::OnRewardSaveData({RewardInfo{kItemStar, eggs / 2, 0}}, kScene);
    }
    QuenraLogger::Log(TAG, fmt::format("复活节新活动，重置记录：{0}~{1}", LocalText(r.actStartTimeStamp),
                                       LocalText(r.actEndTimeStamp)));
    // These two flags survive the change of window, unlike the progress fields reset around them.
    const bool popTip = r.isPopupExchangeTip;
    const bool autoPop = r.isAutoPop;
    // Init calls UpdateActState later, which derives the real state from the cleared join and
    // result flags.
    r.state = 0;
    r.isJoinIn = false;
    r.isResult = false;
    r.isPopLoginPage = false;
    r.easterLevel = 1;
    r.easterUnlockLevel = 1;
    r.getProgressAwardList.clear();
    r.isTodayUnlock = false;
    r.advanceUnLockLevel.clear();
    r.exchangeData.clear();
    r.isCanBuyDaily = true;
    r.isPopupExchangeTip = popTip;
    r.isAutoPop = autoPop;
    // Storing the new window makes the next Init find equal dates, so the reset happens once per
    // window.
    r.actStartTimeStamp = window->start;
    r.actEndTimeStamp = window->end;
    Save();
    commit.End();
}

// Tables may be absent, which leaves the lists empty and the shop rows null; code using them has
// to allow for that.
void EasterActController::LoadTables() {
    using namespace GameConfig;
    easterStreakCfg = SortedRows<Game_EasterStreakRewardCfg>(ConfigData::game_easterstreakreward);
    progressCfgs = SortedRows<Game_EasterProgressCfg>(ConfigData::game_easterprogress);
    easterLevelAwardCfgs = SortedRows<Game_EasterLevelRewardCfg>(ConfigData::game_easterlevelreward);
    const auto& shop = ConfigData::game_shop;
    dailyGiftShopCfg = shop ? shop->GetById(dailyGiftId, false) : nullptr;
    limitGiftShopCfg = shop ? shop->GetById(limitGiftId, false) : nullptr;
    // Cleared first, so that a reload without the const row does not keep the previous award.
    loginAwardAry.clear();
    const auto& table = ConfigData::game_const;
    if (const auto* row = table ? table->GetById(1, false) : nullptr) {
        loginAwardAry = Utils::GetRewardInfoByAry(row->easter_login_awrd).value_or(std::vector<RewardInfo>{});
    }
}

bool EasterActController::IsUnlock() const { return SystemUnlock::IsSystemUnlock(SystemUnlockType::EasterActivity); }

// In state 2 the entry stays only until SetResult marks the result, so a player can still come in
// for the final payout.
bool EasterActController::IsShowEasterActEnter() const {
    const EasterActData& r = Record();
    return IsUnlock() && (r.state == 1 || (r.state == 2 && !r.isResult));
}

// Unlike IsShowEasterActEnter, this does not look at the system unlock.
bool EasterActController::IsShowFinishResult() const { return Record().state == 2 && !Record().isResult; }

bool EasterActController::IsInRewardOnly() const { return Record().state == 2; }

void EasterActController::SetEasterLevelId(int id) {
    Record().easterLevel = id;
    Save();
}

// Counts only the first configured award, the same one GetLoginAward pays.
int EasterActController::GetLoginAwardCnt() const { return loginAwardAry.empty() ? 0 : loginAwardAry.front().count; }

// Looks up with find because operator[] would add an entry to the saved map for each id merely
// asked about.
int EasterActController::GetHadExchangeCnt(const std::string& cfgId) const {
    const auto& d = Record().exchangeData;
    const auto it = d.find(cfgId);
    return it == d.end() ? 0 : it->second;
}

// An id outside the table counts as Locked. ReceiveProgressAward relies on the Claimed answer to
// pay each row once.
AwardBoxState EasterActController::GetProgressAwardState(int id) const {
    if (id < 1 || id > static_cast<int>(progressCfgs.size())) return AwardBoxState::Locked;
    const auto* row = progressCfgs[static_cast<std::size_t>(id - 1)];
    const EasterActData& r = Record();
    // easterLevel is the level being played, so the passed count is one less: at level 4 three are
    // passed, which reaches a row with TotalPassCnt 3 but not one with 4.
    if (r.easterLevel - 1 < row->TotalPassCnt) return AwardBoxState::Locked;
    const auto& claimed = r.getProgressAwardList;
    if (std::find(claimed.begin(), claimed.end(), id) != claimed.end()) return AwardBoxState::Claimed;
    return AwardBoxState::Claimable;
}

std::optional<std::vector<RewardInfo>> EasterActController::GetLevelRewardInfo(int levelId) const {
    if (levelId < 1 || levelId > static_cast<int>(easterLevelAwardCfgs.size())) return std::nullopt;
    const auto* row = easterLevelAwardCfgs[static_cast<std::size_t>(levelId - 1)];
    return Utils::GetRewardInfo(row->RewardType, row->RewardAmount);
}

// A level is open when the calendar has reached it or when it is in the early-unlock list. An open
// level is then placed as behind the current one or equal to it.
EasterLevelItemInfo EasterActController::GetLevelItemInfo(int n) const {
    const EasterActData& r = Record();
    const auto& early = r.advanceUnLockLevel;
    if (r.easterUnlockLevel >= n || std::find(early.begin(), early.end(), n) != early.end()) {
        return {true, n < r.easterLevel, false, n == r.easterLevel};
    }
    // A closed level can be offered for early unlock only if it is the very next one after the
    // calendar's and no early unlock was used today: with the calendar at 3, that is level 4 and
    // not 5.
    return {false, false, !r.isTodayUnlock && n - r.easterUnlockLevel == 1, false};
}

// Level n opens when the calendar unlock reaches it: the start for level 1, then each
// local midnight (the first midnight after a start that is not at midnight counts as none).
std::int64_t EasterActController::GetLevelUnLockTime(int levelId) const {
    if (levelId <= 1) return startTimeStamp;
    const bool atMidnight = EventCalendar::LocalMidnight(startTimeStamp) == startTimeStamp;
    // A start at 00:00 on the 1st opens level 2 at midnight on the 2nd; a start at 10:00 on the
    // 1st opens it on the 3rd. UpdateUnLockLevel counts days by the same rule, and the two must
    // change together.
    return eng::calendar::LocalMidnightDaysAfter(startTimeStamp, atMidnight ? levelId - 1 : levelId);
}

// Gives -1 when the next midnight is at or past the end of the event, since no further reset falls
// inside it.
std::int64_t EasterActController::GetDailyGiftResetTime() const {
    const std::int64_t next = EventCalendar::NextLocalMidnight(Now());
    return next < endActTimeStamp ? next : -1;
}

// Gives 0 outside the running event and on levels that are not normal ones, whatever the streak.
int EasterActController::GetStreakEggNum() const {
    if (Record().state == 2 || !IsShowEasterActEnter()) return 0;
    if (!LevelController::instance().IsNormalLevel()) return 0;
    const int n = DataSaveManager::instance().GetData<PlayerSaveData>()->win_streak_for_act;
    // Walks from the highest id down and takes the first threshold the streak has reached, so
    // thresholds must rise with the id. With thresholds 1, 3 and 5, a streak of 4 gets the reward
    // of row 3; a streak below the first gets 0.
    for (auto it = easterStreakCfg.rbegin(); it != easterStreakCfg.rend(); ++it) {
        if ((*it)->StreakPassCnt <= n) return (*it)->RewardAmount.empty() ? 0 : (*it)->RewardAmount[0];
    }
    return 0;
}

std::string EasterActController::GetActTimeDesc() const {
    if (!window) return {};
    return GetDateRangeString(window->start, window->end, "slash");
}

// Both dates are shown in local time. For April 3 to 12, "dot" gives 04.03~04.12 and "slash" gives
// 04/03~04/12; an unknown format falls through to the month and day text without spaces around the
// tilde.
std::string EasterActController::GetDateRangeString(std::int64_t start, std::int64_t end, const std::string& format) {
    std::string f = format;
    // The unsigned char parameter matters because tolower is undefined for negative char values.
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto s = eng::calendar::LocalFromStamp(start);
    const auto e = eng::calendar::LocalFromStamp(end);
    const auto pattern = [&](const char* p, const char* sep) {
        return eng::calendar::FormatLocal(start, p) + sep + eng::calendar::FormatLocal(end, p);
    };
    if (f == "dot") return pattern("MM.dd", "~");
    if (f == "slash") return pattern("MM/dd", "~");
    if (f == "space") return fmt::format("{0}月{1}日 ~ {2}月{3}日", s.month, s.day, e.month, e.day);
    return fmt::format("{0}月{1}日~{2}月{3}日", s.month, s.day, e.month, e.day);
}

// Adds to the stored count instead of replacing it: 2 on record and a call with 1 gives 3. An id
// not seen before starts from 0.
void EasterActController::SetHadExchangeCnt(const std::string& cfgId, int exchangeCnt) {
    Record().exchangeData[cfgId] += exchangeCnt;
    Save();
}

// Runs on every timer tick, and derives the state from the clock and the join and result flags
// instead of stepping from the previous state.
void EasterActController::UpdateActState() {
    EasterActData& r = Record();
    const EasterState next =
        window ? EasterStateAt(*window, Now(), r.isJoinIn, r.isResult) : EasterState::Closed;
    const int value = static_cast<int>(next);
    // Leaving early on an unchanged state keeps the timer from writing the save every second.
    if (value == r.state) return;
    r.state = value;
    // Seeing the event open is enough to count as joined, with no page visited. SettleRecordWindow
    // reads this flag to decide whether leftover eggs are paid.
    if (next == EasterState::Open) r.isJoinIn = true;
    Save();
}

// Recomputes the calendar's level from scratch, so it can run at start, on a new day and whenever
// the server time arrives.
void EasterActController::UpdateUnLockLevel() {
    if (!window) return;
    const std::int64_t now = Now();
    isInActTime = window->Contains(now);
    std::int64_t days = LocalDaysBetween(startTimeStamp, now);
    // the hours before the first midnight after a start that is not at midnight are no whole day
    if (days > 0 && EventCalendar::LocalMidnight(startTimeStamp) != startTimeStamp) days -= 1;
    // The result stays within 0 to kLevelCount + 1, and the clamp comes before the narrowing to
    // int. Dates before the start give 0. For a start at 10:00 on the 1st, the 2nd counts as 0
    // days and keeps level 1, and the 3rd counts as 1 and gives level 2.
    Record().easterUnlockLevel = static_cast<int>(std::clamp<std::int64_t>(days, -1, kLevelCount)) + 1;
    Save();
    QuenraLogger::Log(fmt::format("复活节 服务器时间：{0} ,开始时间： {1}", eng::calendar::FormatLocal(now, "yyyy-MM-dd"),
                                  LocalText(startTimeStamp)));
}

// Half a second after the shop data updates, an existing order for the limit gift opens the levels
// again. Repeated updates do no harm, because UpdateGiftLockLevel adds only the levels that are
// not there yet.
void EasterActController::ShopInfoUpdate() {
    eng::tween::DelayedCall(
        0.5f,
        [this] {
            const int n = ShopController::instance().CheckOrderNum(std::to_string(limitGiftId));
            if (n > 0) UpdateGiftLockLevel();
            QuenraLogger::Log("恢复内购：" + std::to_string(n));
        },
        false, this);
}

// Clears what is limited to once a day: the login award, the early unlock and the daily gift.
// Levels already unlocked early stay in the list.
void EasterActController::OnSecondDay() {
    EasterActData& r = Record();
    r.isPopLoginPage = false;
    r.isTodayUnlock = false;
    r.isCanBuyDaily = true;
    Save();
    // the day's level opens with the day, not at the next start
    UpdateUnLockLevel();
    QuenraLogger::Log("复活节跨天更新");
    // Published last, so that a subscriber reading the record finds the new day's values.
    PubSubManager::instance().Publish(Ev::EventID_Easter_UdpateGiftPage);
}

// Turns the remaining eggs into stars at two for one and closes the event for this player. A
// second call finds no eggs left and pays nothing.
void EasterActController::SetResult() {
    std::vector<RewardInfo> rewards;
    {
        SaveCommit commit("EasterResult");
        ItemController& items = ItemController::instance();
        const int eggs = items.GetItemCount(kItemEasterEgg);
        items.ClearItemCount(kItemEasterEgg);
        if (eggs >= 2) {
            rewards.push_back(RewardInfo{kItemStar, eggs / 2, 0});
            RewardHelper::OnRewardSaveData(rewards, "");
        } else {
            // The reward helper is not called on this branch, so the player's record is saved
            // directly.
            DataSaveManager::instance().GetData<PlayerSaveData>()->SaveData();
        }
        // Takes the entry out of the lobby and tells SettleRecordWindow that this window has
        // already been paid.
        Record().isResult = true;
        Save();
        commit.End();
    }
    if (!rewards.empty()) RewardHelper::OnRewardShowView(rewards, nullptr, nullptr, 1, "");
}

// `cb` is called from here only when no login page opens. isPopLoginPage is set by collecting the
// award, not by showing the page, so a page left without collecting can appear again the same day.
void EasterActController::ProcedureEasterLogin(std::function<void()> cb) {
    const EasterActData& r = Record();
    if (!IsShowEasterActEnter() || r.state == 2 || r.isPopLoginPage) {
        if (cb) cb();
        return;
    }
    // Repeats the checks of PushPage, which would only log the failure and leave the caller
    // waiting.
    if (UIConfig::GetId(UIConfig::UIEasterLoginPage) == 0 || !UIManager::HasInstance() ||
        !UIManager::instance().IsInited()) {
        // nothing will open, so nothing would close: the lobby goes on
        if (cb) cb();
        return;
    }
    OpenEasterActLoginPage({}, nullptr);
}

// Claims every row that is reachable and not yet taken in one go, and returns their ids. An empty
// result means nothing was changed or saved.
std::vector<int> EasterActController::ReceiveProgressAward(std::function<void()> /*cb*/) {
    std::vector<int> claimed;
    std::vector<RewardInfo> rewards;
    for (const auto* row : progressCfgs) {
        if (GetProgressAwardState(row->id) != AwardBoxState::Claimable) continue;
        for (const RewardInfo& info : Utils::GetRewardInfo(row->RewardType, row->RewardAmount).value_or(
                 std::vector<RewardInfo>{})) {
            rewards.push_back(info);
        }
        // Entering the id here is what makes GetProgressAwardState answer Claimed from now on; the
        // entry reaches the save with the Save() below.
        Record().getProgressAwardList.push_back(row->id);
        claimed.push_back(row->id);
    }
    if (claimed.empty()) return claimed;
    SaveCommit commit("EasterProgress");
    for (const RewardInfo& info : rewards) ItemController::instance().AddItem(info.id, info.count, kScene);
    Save();
    commit.End();
    return claimed;
}

// Pays at most once a day: isPopLoginPage blocks a second call until OnSecondDay clears it. The
// flag is set even when no award is configured.
void EasterActController::GetLoginAward() {
    EasterActData& r = Record();
    if (r.isPopLoginPage) return;
    {
        SaveCommit commit("EasterLogin");
        if (!loginAwardAry.empty()) {
            ItemController::instance().AddItem(loginAwardAry.front().id, loginAwardAry.front().count, kScene);
        }
        r.isPopLoginPage = true;
        Save();
        commit.End();
    }
    GameTrackEvent::TrackEvent("Event_EasterLogin_collect");
}

void EasterActController::AdUnLockLevel(int levelId, std::function<void()> cb) {
    EasterActData& r = Record();
    // Withdraws the early-unlock offer in GetLevelItemInfo until OnSecondDay clears the flag.
    r.isTodayUnlock = true;
    r.advanceUnLockLevel.push_back(levelId);
    Save();
    if (cb) cb();
}

void EasterActController::UpdateExchangeTip(bool isPop) {
    Record().isPopupExchangeTip = isPop;
    Save();
}

// Stays false until OnSecondDay or a new event window sets it back.
void EasterActController::UpdateCanBuyDailyGift() {
    Record().isCanBuyDaily = false;
    Save();
}

void EasterActController::ExchangeShop(const GameConfig::Game_EasterExchangCfg& exchangeCfg,
                                       std::function<void()> cb) {
    const auto rewards = Utils::GetRewardInfo(exchangeCfg.RewardType, exchangeCfg.RewardAmount)
                             .value_or(std::vector<RewardInfo>{});
    {
        SaveCommit commit("EasterExchange");
        // The eggs are taken before anything is granted, so when UseItem fails the method ends
        // with no reward, no count, no event and no callback.
        if (!ItemController::instance().UseItem(kItemEasterEgg, exchangeCfg.NeedCnt, kScene)) return;
        RewardHelper::OnRewardSaveData(rewards, kScene);
        // The key is the row id as text, so GetHadExchangeCnt has to be asked with the same form.
        SetHadExchangeCnt(std::to_string(exchangeCfg.id), 1);
        BuildHomeController::instance().OnUpdateLimitBuild(rewards);
        commit.End();
    }
    RewardHelper::OnRewardShowView(rewards, nullptr, nullptr, exchangeCfg.BoxId, "");
    // Sent after the count has gone up, so a page that refreshes on it reads the new number.
    PubSubManager::instance().Publish(Ev::EventID_Easter_UpdateExchange);
    if (cb) cb();
    GameTrackEvent::TrackEvent("Event_EasterRedeem_success", {{"id", exchangeCfg.id}});
}

// Opens all levels at once by putting each missing one from 1 to kLevelCount into the early-unlock
// list. It leaves isTodayUnlock alone, and saves only if something was added.
void EasterActController::UpdateGiftLockLevel() {
    auto& early = Record().advanceUnLockLevel;
    bool added = false;
    for (int n = 1; n <= kLevelCount; ++n) {
        if (std::find(early.begin(), early.end(), n) != early.end()) continue;
        early.push_back(n);
        added = true;
    }
    if (added) Save();
}

// Like the openers below, it hands `d` and `ac` to PushPage, so a page that cannot open is logged
// and `ac` is dropped.
void EasterActController::OpenEasterActLoginPage(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterLoginPage, std::move(d), std::move(ac));
}
void EasterActController::OpenEasterActRulePage(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterRulePage, std::move(d), std::move(ac));
}
void EasterActController::OpenEasterActGiftPage(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterGiftPage, std::move(d), std::move(ac));
}
void EasterActController::OpenEasterActExchangePage(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterExchangePage, std::move(d), std::move(ac));
}
void EasterActController::OpenEasterActLevelPage(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterLevelPage, std::move(d), std::move(ac));
}
void EasterActController::OpenEasterActExchangeTip(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterExchangeTip, std::move(d), std::move(ac));
}
void EasterActController::OpenEasterActEndTip(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterEndTip, std::move(d), std::move(ac));
}
void EasterActController::OpenEasterActChallengePage(std::any d, std::function<void()> ac) {
    PushPage(UIConfig::UIEasterChallengeView, std::move(d), std::move(ac));
}

}  // namespace Orvane
