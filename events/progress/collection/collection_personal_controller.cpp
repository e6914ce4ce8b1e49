/*
 * Runs a recurring collecting event out of one saved record: its time window, theme, collected
 * count and claimed boxes. Init fetches the record and starts a one-second timer, whose UpdateTime
 * works out the phase and begins a new round once the old one is over. The question methods judge
 * by that stored phase and by the config row of the current theme. AddCollection raises the count,
 * and the two claim methods turn reached targets into rewards. Changes to the record are saved at
 * once, except a phase change made by the timer. Without a config row IsOpen is false and nothing
 * can be collected or claimed.
 */
#include "events/progress/collection/collection_personal_controller.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "events/progress/collection/collection_info_list.h"
#include "events/progress/collection/collection_page_vo.h"
#include "events/progress/collection/collection_rewards.h"
#include "events/progress/collection/collection_window.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "lobby/home/open_page.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

auto& Table() { return GameConfig::ConfigData::game_collectionpersonal; }

int RowCount() {
    auto& table = Table();
    return table ? static_cast<int>(table->GetAll().size()) : 0;
}

}  // namespace

CollectionPersonalController::CollectionPersonalController() = default;

CollectionPersonalController::~CollectionPersonalController() {
    // Uses the id that Init registered with, so the timer no longer calls into a dead object.
    // HasInstance is asked first because at shutdown the timer manager may be gone already.
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
}

// Fetches the record on first use, so the const question methods also work before Init. It hands
// out a mutable reference even from a const method, so callers that write must call SaveData
// themselves.
CollectionPersonalSaveData& CollectionPersonalController::Record() const {
    if (saveData == nullptr) saveData = DataSaveManager::instance().GetData<CollectionPersonalSaveData>();
    return *saveData;
}

void CollectionPersonalController::Init() {
    TimerManager::instance().Register(1.0f, GetInstanceId(),
                                      TimerCallback(this, &CollectionPersonalController::UpdateTime), true);
    saveData = DataSaveManager::instance().GetData<CollectionPersonalSaveData>();
    // Settles the phase now; the first timer tick would come a second later, and until then the
    // questions would answer from the phase of the last session.
    UpdateTime();
    if (GlobalConfig::isLog()) LogRecord();
}

void CollectionPersonalController::LogRecord() const {
    const CollectionPersonalSaveData& r = Record();
    LogCollectionWindow(TAG, {r.startTimeStamp, r.endTimeStamp, r.endRewardTimeStamp, r.nextStartTimeStamp});
    QuenraLogger::Log(TAG, "存档：$" + r.ToJsonText());
}

// Moves the event along. Phase 1 is the open event, 2 the reward phase and 0 neither. Since IsOpen
// and its like read the stored phase, a change of clock has no effect on them until this has run.
void CollectionPersonalController::UpdateTime() {
    CollectionPersonalSaveData& r = Record();
    const std::int64_t now = EventCalendar::Now();
    // a window that begins more than a week ahead was computed by a clock that ran ahead
    if (r.startTimeStamp <= 0 || IsCollectionWindowStale(r.startTimeStamp, now)) ResetTime();
    r.state = CollectionState(now, r.endTimeStamp, r.endRewardTimeStamp);
    // Reached between rounds. The comparison is strict, so at the very second of
    // nextStartTimeStamp nothing happens yet and the following tick begins the round.
    if (r.state == 0 && r.nextStartTimeStamp < now) ResetTime();
}

// Starts the record afresh for the window around the current time. Unclaimed boxes of the old
// round are lost here, because the count and the claimed list are both cleared.
void CollectionPersonalController::ResetTime() {
    CollectionPersonalSaveData& r = Record();
    const std::int64_t now = EventCalendar::Now();
    const CollectionWindow w = CollectionWindowAt(now, START_WEEK, OPEN_DAYS, STAY_REWARD_TIME_SECOND);
    r.startTimeStamp = w.start;
    r.endTimeStamp = w.end;
    r.endRewardTimeStamp = w.rewardEnd;
    r.nextStartTimeStamp = w.nextStart;
    // The theme moves on only if the new window can still be played or claimed. When even its
    // reward phase is past, the id stays, so no theme is used up by a round that nobody saw.
    if (now < w.rewardEnd) r.id = NextCollectionTheme(r.id, RowCount());
    r.collectNum = 0;
    r.isAutoPop = true;
    r.collectRewardBoxList.clear();
    r.isPurcaseGift = false;
    r.isResult = false;
    // Means that no box has been announced yet, and equals what IsAutoPopWin computes when no
    // target is reached.
    r.lastCollectRewardBoxIndex = -1;
    r.state = CollectionState(now, r.endTimeStamp, r.endRewardTimeStamp);
    r.SaveData();
}

// Looked up anew on each call, because ResetTime can change the theme id. Null when the table is
// not loaded or has no such row, so callers test it first.
const GameConfig::Game_CollectionPersonalCfg* CollectionPersonalController::CurCfg() const {
    auto& table = Table();
    return table ? table->GetById(Record().id, false) : nullptr;
}

bool CollectionPersonalController::IsOpen() const {
    const CollectionPersonalSaveData& r = Record();
    return CurCfg() != nullptr && SystemUnlock::IsSystemUnlock(SystemUnlockType::CollectionPersonal) && !r.isResult &&
           r.state == 1;
}

// Wider than IsOpen: the event stays visible through the reward phase until SetResult has been
// called.
bool CollectionPersonalController::IsShowUI() const {
    const CollectionPersonalSaveData& r = Record();
    return SystemUnlock::IsSystemUnlock(SystemUnlockType::CollectionPersonal) &&
           (r.state == 1 || (r.state == 2 && !r.isResult));
}

bool CollectionPersonalController::IsShowFinishResult() const { return Record().state == 2 && !Record().isResult; }

bool CollectionPersonalController::IsComplete() const { return Record().collectRewardBoxList.size() > 2; }

bool CollectionPersonalController::IsShowGift() const {
    return IsOpen() && !Record().isPurcaseGift && !IsComplete();
}

// One second more than the record holds: a stored end of 1000 is handed out as 1001. Do not mix
// the two when comparing times.
std::int64_t CollectionPersonalController::EndTimeStamp() const { return Record().endTimeStamp + 1; }

int CollectionPersonalController::CurrentCollectionNum() const { return Record().collectNum; }

std::vector<int> CollectionPersonalController::GetTargetCollectionNums() const {
    const auto* cfg = CurCfg();
    return cfg ? cfg->Targets : std::vector<int>{};
}

// Returns the distance to the first target above the count, which relies on the targets being in
// ascending order. With 35 collected and targets of 10, 30 and 60 it gives 25; a target met
// exactly is passed over, and 0 means that none is left.
int CollectionPersonalController::GetNextRemainCollectionNum() const {
    const int have = Record().collectNum;
    for (const int target : GetTargetCollectionNums()) {
        if (target > have) return target - have;
    }
    return 0;
}

bool CollectionPersonalController::IsFill(int index) const {
    const auto* cfg = CurCfg();
    if (cfg == nullptr || index < 0 || index >= static_cast<int>(cfg->Targets.size())) return false;
    return Record().collectNum >= cfg->Targets[static_cast<std::size_t>(index)];
}

bool CollectionPersonalController::IsCollectReward(int index) const {
    const auto& list = Record().collectRewardBoxList;
    return std::find(list.begin(), list.end(), index) != list.end();
}

bool CollectionPersonalController::HasReward(int index) const {
    // Reached and not yet claimed. A claim therefore turns this false for the rest of the round,
    // even though the count stays.
    return CurCfg() != nullptr && IsFill(index) && !IsCollectReward(index);
}

bool CollectionPersonalController::HasReward() const {
    for (int i = 0; i < kBoxCount; ++i) {
        if (HasReward(i)) return true;
    }
    return false;
}

std::vector<RewardInfo> CollectionPersonalController::GetCollectRewardInfos(int index) const {
    const auto* cfg = CurCfg();
    return cfg ? ParseCollectionBoxRewards(cfg->Rewards, index) : std::vector<RewardInfo>{};
}

int CollectionPersonalController::GetBoxId(int index) const {
    const auto* cfg = CurCfg();
    if (cfg == nullptr || index < 0 || index >= static_cast<int>(cfg->BoxIds.size())) return 1;
    return cfg->BoxIds[static_cast<std::size_t>(index)];
}

std::string CollectionPersonalController::GetCollectionImgPath(bool isBig) const {
    const auto* cfg = CurCfg();
    if (cfg == nullptr) return {};
    return isBig ? cfg->IconPath + "_big" : cfg->IconPath;
}

// Only reports the factor. AddCollection adds its number unchanged, so the doubling is up to the
// caller.
int CollectionPersonalController::GetCollectionMuti() const {
    return ItemController::instance().IsItemEndless(kDoubleItemId) ? 2 : 1;
}

bool CollectionPersonalController::IsAutoPop() const { return Record().isAutoPop; }

// Gives each of three targets a third of the bar, whatever their size. With targets 10, 30 and 60
// and 35 collected, two are full (0.66666) and the third adds 5 / 30 / 3, about 0.056, for roughly
// 0.722 in all.
float CollectionPersonalController::GetProgressFill() const {
    const int have = Record().collectNum;
    float fill = 0.0f;
    int previous = 0;
    for (const int target : GetTargetCollectionNums()) {
        if (have >= target) {
            fill += 0.33333f;
            previous = target;
            continue;
        }
        // Keeps the divisor above zero when a target is no larger than the one before it.
        if (target > previous)
            fill += static_cast<float>(have - previous) / static_cast<float>(target - previous) / 3.0f;
        break;
    }
    return fill;
}

std::vector<CollectionInfo> CollectionPersonalController::GetCollectionInfo() {
    if (!IsOpen()) return {};
    // CurCfg needs no null test here, because IsOpen has already required a row.
    return DrawCollectionInfos(EVENT_ID, CurCfg()->CollectTemplate, SPAWN_RATIO);
}

void CollectionPersonalController::AddCollection(int num) {
    if (CurCfg() == nullptr || num <= 0) return;
    CollectionPersonalSaveData& r = Record();
    // Caps the count at INT_MAX. The room left is compared first, since adding and then checking
    // would already be signed overflow, which C++ leaves undefined.
    r.collectNum = num > INT_MAX - r.collectNum ? INT_MAX : r.collectNum + num;
    r.SaveData();
}

// Pays out one box. An index out of range or a box already claimed returns without calling cb, so
// a caller must not wait for it in that case. The reward view is opened after the commit has
// ended, when the save is already done.
void CollectionPersonalController::CollectReward(int index, std::function<void()> cb) {
    const auto* cfg = CurCfg();
    if (cfg == nullptr || index < 0 || index >= kBoxCount || IsCollectReward(index)) return;
    const std::vector<RewardInfo> rewards = GetCollectRewardInfos(index);
    {
        // the claim and its rewards reach the disk together: a restart neither pays twice
        // nor keeps a box marked whose rewards never arrived
        SaveCommit commit("CollectionPersonalBox");
        Record().collectRewardBoxList.push_back(index);
        Record().SaveData();
        RewardHelper::OnRewardSaveData(rewards, TAG);
        commit.End();
    }
    RewardHelper::OnRewardShowView(rewards, nullptr, std::move(cb), GetBoxId(index), "");
    GameTrackEvent::TrackEvent("Event_02_rank", {{"theme_id", cfg->id}, {"rank_num", index + 1}});
    PubSubManager::instance().Publish(Ev::EventID_CollectionPersonal_CollectReward);
}

// Claims all reached boxes in one save and shows their rewards in a single view. Like the single
// claim, it leaves cb uncalled when there is nothing to pay.
void CollectionPersonalController::CollectRewardAll(std::function<void()> cb) {
    if (CurCfg() == nullptr || !HasReward()) return;
    std::vector<RewardInfo> rewards;
    int boxId = 1;
    {
        SaveCommit commit("CollectionPersonalAll");
        for (int i = 0; i < kBoxCount; ++i) {
            if (!HasReward(i)) continue;
            const std::vector<RewardInfo> box = GetCollectRewardInfos(i);
            rewards.insert(rewards.end(), box.begin(), box.end());
            Record().collectRewardBoxList.push_back(i);
            // Overwritten in each round of the loop, so the view gets the id of the last box
            // claimed: boxes 0 and 1 together show box 1's.
            boxId = GetBoxId(i);
        }
        Record().SaveData();
        RewardHelper::OnRewardSaveData(rewards, TAG);
        commit.End();
    }
    RewardHelper::OnRewardShowView(rewards, nullptr, std::move(cb), boxId, "");
    PubSubManager::instance().Publish(Ev::EventID_CollectionPersonal_CollectReward);
}

void CollectionPersonalController::SetAutoPop() {
    Record().isAutoPop = false;
    Record().SaveData();
}

// Answers yes once for each advance and remembers it, so it is not a plain question: calling it
// uses up the answer. With two targets reached and -1 stored, a is 1, which is saved and returns
// true; the next call finds 1 >= 1 and returns false. With none reached a is -1, and the answer is
// false.
bool CollectionPersonalController::IsAutoPopWin() {
    int reached = 0;
    for (int i = 0; i < kBoxCount; ++i) {
        if (IsFill(i)) ++reached;
    }
    const int a = reached - 1;
    if (Record().lastCollectRewardBoxIndex >= a) return false;
    Record().lastCollectRewardBoxIndex = a;
    Record().SaveData();
    return true;
}

void CollectionPersonalController::SetPurchaseGift() {
    if (Record().isPurcaseGift) return;
    Record().isPurcaseGift = true;
    Record().SaveData();
}

// Ends the round for the player: from here on IsOpen, IsShowUI and IsShowFinishResult are false
// until ResetTime clears the flag.
void CollectionPersonalController::SetResult() {
    Record().isResult = true;
    Record().SaveData();
}

void CollectionPersonalController::OpenPageUI(std::any vo) {
    const auto* cfg = CurCfg();
    if (cfg == nullptr) return;
    // The id becomes part of the page name, so one beyond the number of rows falls back to the
    // first theme's page.
    const int theme = Record().id > RowCount() ? 1 : Record().id;
    OpenPageByName("UICollectionPersonalPage" + std::to_string(theme), std::move(vo));
}

void CollectionPersonalController::OpenGiftPageUI(int openIndex) {
    auto vo = std::make_shared<UICollectionPersonalGiftPackPageVo>();
    vo->openIndex = openIndex;
    OpenPageByName("UICollectionPersonalGiftPackPage", std::move(vo));
}

void CollectionPersonalController::TrackJoinEvent() const {
    const auto* cfg = CurCfg();
    // Reports theme 0 when there is no config row, so the event is still sent.
    GameTrackEvent::TrackEvent("Event_02_join", {{"theme_id", cfg ? cfg->id : 0}});
}

}  // namespace Orvane
