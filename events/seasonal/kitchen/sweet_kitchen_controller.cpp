/*
 * Runs a weekly event in which level wins complete stages that pay rewards. It is open from Friday
 * to Saturday midnight, local time, and its entrance stays until Saturday noon while awards wait.
 * Init loads the tables, subscribes to the bus and starts a one-second check; that check and the
 * new-day message can both begin a new round, with `lastRestDataTime` keeping them from doing it
 * twice. A completed stage's id enters `canAwardList`, and ReceiveAward moves it to
 * `getAwardList`; box states and progress are worked out from these two lists.
 */
#include "events/seasonal/kitchen/sweet_kitchen_controller.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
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
#include "framework/widgets/red_point.h"
#include "lobby/home/open_page.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

constexpr int kFriday = 5;
constexpr int kSaturday = 6;
// Counted from Saturday midnight, so unclaimed awards hold the entrance open until noon.
constexpr std::int64_t kClaimHours = 12;

std::int64_t Now() { return EventCalendar::Now(); }

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Saturday noon of the local clock, a day of a clock change too.
std::int64_t NoonOf(std::int64_t midnight) {
    const std::int64_t guess = midnight + kClaimHours * 3600;
    // Corrects by the change of the zone's offset since midnight. If the clock went forward an
    // hour that morning, twelve hours after midnight reads 13:00, and the offsets differ by -3600,
    // which brings it back to 12:00. On other days the difference is 0.
    return guess + (eng::calendar::UtcOffsetSeconds(midnight) - eng::calendar::UtcOffsetSeconds(guess));
}

}  // namespace

SweetKitchenController::SweetKitchenController() = default;

SweetKitchenController::~SweetKitchenController() {
    // Checks for the managers first, since at shutdown they may be gone before this controller,
    // and asking for the instance could create one anew.
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

SweetKitchenSaveData& SweetKitchenController::Record() const {
    // Looks the record up on first use and keeps the pointer; Init fetches it again, so a restart
    // doesn't go on with the old one.
    if (data == nullptr) data = DataSaveManager::instance().GetData<SweetKitchenSaveData>();
    return *data;
}

void SweetKitchenController::Init() {
    // Comes first because InitData compares the theme id with the number of themes loaded here.
    ReadTables();
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_NewDaily, *this, PlainHandler(this, &SweetKitchenController::OnSecondDay));
    bus.Register(Ev::SweetKitchen_Openpage, *this, PayloadHandler(this, &SweetKitchenController::OnOpenPage));
    bus.Register(Ev::EventId_Game_LevelWin, *this, PlainHandler(this, &SweetKitchenController::OnLevelWin));
    data = DataSaveManager::instance().GetData<SweetKitchenSaveData>();
    // A start stamp of 0 marks a record that has not been dated yet.
    if (Record().startTimeStamp == 0) InitData();
    // FindCurCfgId takes the last id of a list as the highest stage, so the stored lists are put
    // in order before wins are counted.
    std::sort(Record().getAwardList.begin(), Record().getAwardList.end());
    std::sort(Record().canAwardList.begin(), Record().canAwardList.end());
    // Starts the round at once if a Friday passed while the game was closed, without waiting for
    // the first tick.
    CatchUp();
    TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &SweetKitchenController::CatchUp), true);
    eng::tween::DelayedCall(1.5f, [this] { UpdateRedPoint(); }, true, this);
}

void SweetKitchenController::ReadTables() {
    // Emptied first so that a second Init doesn't double the stages. A table that isn't loaded
    // leaves its list empty.
    sweetKitcheenCfg.clear();
    sweetKitchenRoundCfg.clear();
    perProgressTotal.clear();
    perProgressCfgTotal.clear();
    totalProgressVal = 0;
    if (const auto& stages = GameConfig::ConfigData::game_sweetkitchen) {
        for (const auto* row : stages->GetAll()) sweetKitcheenCfg.push_back(row);
    }
    if (const auto& themes = GameConfig::ConfigData::game_sweetkitchenround) {
        for (const auto* row : themes->GetAll()) sweetKitchenRoundCfg.push_back(row);
    }
    // Stages of 3, 5 and 7 wins give running totals of 3, 8 and 15. GetProgressInfo looks these up
    // at stage id minus one, so the rows must come in id order, numbered from 1 without gaps.
    for (const auto* row : sweetKitcheenCfg) {
        totalProgressVal += row->ContinuePassCnt;
        perProgressTotal.push_back(totalProgressVal);
        perProgressCfgTotal.push_back(row->ContinuePassCnt);
    }
}

bool SweetKitchenController::IsUnlock() const { return SystemUnlock::IsSystemUnlock(SystemUnlockType::SweetKitchen); }

// Compares counts, not ids, so it relies on `getAwardList` holding no id twice. With no stages
// loaded and nothing claimed both counts are 0, which hides the entrance.
bool SweetKitchenController::IsGetAllAward() const {
    return Record().getAwardList.size() == sweetKitcheenCfg.size();
}

// Also true before the start. The end second itself still belongs to the event, unlike the strict
// comparison in IsHaveAwardNoGet, so the two phases don't overlap.
bool SweetKitchenController::IsActEnd() const {
    const std::int64_t now = Now();
    return now < Record().startTimeStamp || now > Record().endTimeStamp;
}

bool SweetKitchenController::IsHaveAwardNoGet() const {
    const std::int64_t now = Now();
    return IsCanGetAward() && Record().endTimeStamp < now && now < Record().getAwardEndTimeStamp;
}

bool SweetKitchenController::IsShowSweetKitchenEnter() const {
    if (!IsUnlock() || IsGetAllAward()) return false;
    if (IsHaveAwardNoGet()) return true;
    return !IsActEnd();
}

// The countdown target switches from Saturday midnight to Saturday noon once the event is over and
// awards still wait.
std::int64_t SweetKitchenController::GetEnterEndTime() const {
    return IsHaveAwardNoGet() ? Record().getAwardEndTimeStamp : Record().endTimeStamp;
}

SweetKitchenController::AwardBoxState SweetKitchenController::GetBoxState(int id) const {
    // The claimed list is asked first, so an id found in both reads as claimed; ReceiveAward
    // depends on this to pay a stage once.
    if (Holds(Record().getAwardList, id)) return AwardBoxState::Claimed;
    if (Holds(Record().canAwardList, id)) return AwardBoxState::Claimable;
    return AwardBoxState::Locked;
}

// Null when the stored theme id has no row; callers have to allow for that.
const GameConfig::Game_SweetKitchenRoundCfg* SweetKitchenController::GetCurRoundCfg() const {
    for (const auto* row : sweetKitchenRoundCfg)
        if (row->id == Record().id) return row;
    return nullptr;
}

void SweetKitchenController::OpenSweetKitchenPage(int openIndex) {
    auto vo = std::make_shared<UIGiftSweetKitchenPageVo>();
    vo->openIndex = openIndex;
    // The theme number is part of the page name: theme 2 opens `UIGiftSweetKitchenPage2`, so a new
    // theme row needs a page registered under its number.
    OpenPageByName(fmt::format("UIGiftSweetKitchenPage{0}", GetTheme()), std::shared_ptr<UIVo>(vo));
    UpdateRedPoint();
}

void SweetKitchenController::OnOpenPage(const std::any& payload) {
    // The pointer form of any_cast gives null for an empty payload or another type instead of
    // throwing, and the page then opens at index 0.
    const int* index = std::any_cast<int>(&payload);
    OpenSweetKitchenPage(index != nullptr ? *index : 0);
}

// Dates a round from the current moment and clears its progress. Awards still unclaimed from the
// round before are dropped here.
void SweetKitchenController::InitData() {
    SweetKitchenSaveData& r = Record();
    const std::int64_t now = Now();
    r.startTimeStamp = EventCalendar::WeekdayMidnight(now, kFriday);
    r.endTimeStamp = EventCalendar::WeekdayMidnight(now, kSaturday);
    // the next Friday by the calendar: a week of a clock change is not 518,400 s after Saturday
    r.nextStartTime = eng::calendar::LocalMidnightDaysAfter(r.endTimeStamp, 6);
    // Marks this round as begun; CatchUp and OnSecondDay compare against it before they reset
    // again.
    r.lastRestDataTime = now;
    r.getAwardEndTimeStamp = NoonOf(r.endTimeStamp);
    r.getAwardList.clear();
    r.canAwardList.clear();
    r.curPassCnt = 0;
    r.isInitData = true;
    r.isPopup = false;
    // Wraps to the first theme: with two themes Reset raises 2 to 3, and 3 becomes 1.
    if (r.id > static_cast<int>(sweetKitchenRoundCfg.size())) r.id = 1;
    r.SaveData();
    r.ToLog("甜蜜厨房数据");
}

void SweetKitchenController::Reset() {
    QuenraLogger::Log(TAG, "重置数据 甜蜜厨房");
    // Raised before InitData, which does the wrap-around and saves the record.
    Record().id += 1;
    InitData();
}

void SweetKitchenController::CatchUp() {
    if (!IsUnlock()) return;
    const SweetKitchenSaveData& r = Record();
    // The second comparison makes a reset happen once: afterwards `lastRestDataTime` is the
    // current moment and no longer lies before the start just reached, so the next tick leaves the
    // round alone.
    if (r.nextStartTime <= Now() && r.lastRestDataTime < r.nextStartTime) Reset();
}

void SweetKitchenController::OnSecondDay() {
    if (!IsUnlock()) return;
    const std::int64_t now = Now();
    const SweetKitchenSaveData& r = Record();
    // on Friday once, whichever of the tick and the message came first
    const bool friday = eng::calendar::LocalWeekday(now) == kFriday && r.lastRestDataTime < EventCalendar::LocalMidnight(now);
    // Covers a Friday that went by without a reset, when today is already another weekday; the
    // same test as in CatchUp.
    const bool missed = r.nextStartTime <= now && r.lastRestDataTime < r.nextStartTime;
    if (friday || missed) Reset();
}

// Gives the stage the next win counts toward. Claimable ids are looked at first because a claim
// empties that list, so whatever is in it was earned after the claimed ones. Claimed {1} and
// claimable {2} give 3.
int SweetKitchenController::FindCurCfgId() const {
    const SweetKitchenSaveData& r = Record();
    int id = 1;
    if (!r.canAwardList.empty()) {
        id = r.canAwardList.back() + 1;
    } else if (!r.getAwardList.empty()) {
        id = r.getAwardList.back() + 1;
    }
    // Stays on the last stage when all are earned. With no stages it gives 0, for which OnLevelWin
    // finds no row.
    return std::min(id, static_cast<int>(sweetKitcheenCfg.size()));
}

void SweetKitchenController::OnLevelWin() {
    if (!IsUnlock() || IsActEnd()) return;
    SweetKitchenSaveData& r = Record();
    // Counts within the current stage, not over the round. With stages of 3 and 5, the third win
    // completes stage 1 and sets the count back to 0, and stage 2 then takes five more.
    r.curPassCnt += 1;
    const int id = FindCurCfgId();
    const auto& table = GameConfig::ConfigData::game_sweetkitchen;
    const auto* row = table ? table->GetById(id, false) : nullptr;
    if (row != nullptr && r.curPassCnt >= row->ContinuePassCnt) {
        r.curPassCnt = 0;
        r.canAwardList.push_back(id);
    }
    // Saved on each counted win, so a stage half done survives a restart.
    r.SaveData();
    UpdateRedPoint();
}

// Pays out all waiting stages in one go. `cb` goes to the reward view, so it isn't called when
// nothing is claimable or the stages carry no rewards.
void SweetKitchenController::ReceiveAward(std::function<void()> cb) {
    SweetKitchenSaveData& r = Record();
    if (r.canAwardList.empty()) return;
    std::vector<RewardInfo> rewards;
    std::vector<int> claimed;
    const auto& table = GameConfig::ConfigData::game_sweetkitchen;
    {
        // the stages' rewards and their claim reach the store together
        SaveCommit commit("SweetKitchenClaim");
        for (const int id : std::vector<int>(r.canAwardList)) {
            // An id listed twice is paid once: the first pass puts it into `getAwardList`, and the
            // second then finds it claimed.
            if (GetBoxState(id) != AwardBoxState::Claimable) continue;
            const auto* row = table ? table->GetById(id, false) : nullptr;
            if (row != nullptr) {
                const auto infos = Utils::GetRewardInfo(row->RewardType, row->RewardAmount).value_or(std::vector<RewardInfo>{});
                rewards.insert(rewards.end(), infos.begin(), infos.end());
            }
            // Done for a stage without a row as well; it counts as claimed and pays nothing.
            r.getAwardList.push_back(id);
            claimed.push_back(id);
        }
        RewardHelper::OnRewardSaveData(rewards, kScene);
        r.canAwardList.clear();
        r.SaveData();
        // The commit is closed before tracking and the reward view, so neither runs inside it.
        commit.End();
    }
    const auto* theme = GetCurRoundCfg();
    for (const int id : claimed)
        GameTrackEvent::TrackEvent("Event_04_rank", TrackProperties{{"theme_id", theme ? theme->id : 0}, {"rank_num", id}});
    if (!rewards.empty()) RewardHelper::OnRewardShowView(rewards, nullptr, std::move(cb), 1, "");
    UpdateRedPoint();
    // A claim can finish the last stage or use up the last waiting award, and the home button may
    // have to go.
    PubSubManager::instance().Publish(Ev::EventID_Home_UpdateBtn);
}

SweetKitchenController::ProgressInfo SweetKitchenController::GetProgressInfo() {
    SweetKitchenSaveData& r = Record();
    // Sorted so that back() is the highest stage reached, from which the position on the bar
    // follows.
    std::sort(r.getAwardList.begin(), r.getAwardList.end());
    std::sort(r.canAwardList.begin(), r.canAwardList.end());
    const int stages = static_cast<int>(sweetKitcheenCfg.size());
    int top = 0;
    if (!r.canAwardList.empty()) {
        top = r.canAwardList.back();
    } else if (!r.getAwardList.empty()) {
        top = r.getAwardList.back();
    }
    ProgressInfo info;
    // Wins of the completed stages plus those of the current one: with totals 3, 8, 15, stage 1
    // done and 2 wins since, 3 + 2 = 5. A stored stage outside the table falls back to the current
    // count instead of indexing past the totals.
    info.wins = top >= 1 && top <= stages ? perProgressTotal[static_cast<std::size_t>(top - 1)] + r.curPassCnt : r.curPassCnt;
    info.total = perProgressTotal.empty() ? 0 : perProgressTotal.back();
    // Without stages the index below would be -1.
    if (stages == 0) return info;
    // `top` counts from 1 and the totals from 0, so `top` is already the index of the following
    // stage. In the example above that is 8, and 8 - 5 leaves 3 wins needed.
    const int next = top < stages ? top : stages - 1;
    info.needed = perProgressTotal[static_cast<std::size_t>(next)] - info.wins;
    if (top >= stages) {
        info.fill = 1.0f;
    } else {
        const auto share = [&](int index) {
            const int need = perProgressCfgTotal[static_cast<std::size_t>(index)];
            return need > 0 ? static_cast<float>(r.curPassCnt) / static_cast<float>(need) : 0.0f;
        };
        // Each stage takes an equal stretch of the bar whatever its number of wins. Stage 1 done
        // and 2 of 5 wins give 1.4 times `kStageShare`.
        info.fill = top == 0 ? share(0) * kStageShare : static_cast<float>(top) * kStageShare + share(next) * kStageShare;
    }
    return info;
}

void SweetKitchenController::TrackJoinEvent(int openPath) const {
    GameTrackEvent::TrackEvent("Event_04_join", TrackProperties{{"theme_id", GetTheme()}, {"path", openPath}});
}

// Sends the badge's state both when it is set and when it is cleared, but only while the entrance
// is shown.
void SweetKitchenController::UpdateRedPoint() const {
    if (!IsShowSweetKitchenEnter()) return;
    RedPoint::Event badge;
    badge.key = RedPoint::Key::SweetKitchen;
    badge.has = IsCanGetAward();
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

}  // namespace Orvane
