/*
 * Runs a timed race between the player and four simulated racers, all kept in one saved record.
 * UpdateData works out the day's window and clears the record for a new race day; RaceJoin then
 * fills it and UpdateRank moves everyone forward from elapsed time and the player's level.
 * Simulated progress is computed on demand, so nothing needs to tick between calls. Once
 * CheckRaceComplete reports an end, OnRaceComplete closes the race and pays out. The record's
 * lastTimeStamp, the end of its race day, ties these steps together: it triggers the reset and is
 * the cut-off for progress.
 */
#include "events/progress/race/race_controller.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/system/calendar.h"
#include "engine/system/random.h"
#include "events/progress/race/race_args.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/event_calendar.h"
#include "framework/ui/open_page.h"
#include "framework/widgets/red_point.h"
#include "lobby/home/lobby_page_vo.h"
#include "lobby/pages/profile_controller.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

constexpr std::int64_t kHour = 3600;

int PlayerLevel() { return DataSaveManager::instance().GetData<PlayerSaveData>()->level; }

// min .. max inclusive, the bounds in either order; 0 for a row without them.
int Draw(const std::vector<int>& range) {
    // Only the first and last entries count. For {3, 1} the bounds become 1 and 3, and Range(1, 4)
    // can give 1, 2 or 3, as its upper bound is exclusive.
    if (range.empty()) return 0;
    const int lo = std::min(range.front(), range.back());
    const int hi = std::max(range.front(), range.back());
    return eng::random::Shared().Range(lo, hi + 1);
}

}  // namespace

RaceController::RaceController() = default;

RaceController::~RaceController() {
    // During shutdown the bus may be gone before this object, so it is asked for only while it
    // exists.
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

RaceSaveData& RaceController::Record() const {
    // Fetched on first use, so the getters work even before Init; the pointer is mutable because
    // const getters go through here.
    if (saveData == nullptr) saveData = DataSaveManager::instance().GetData<RaceSaveData>();
    return *saveData;
}

void RaceController::Init() {
    saveData = DataSaveManager::instance().GetData<RaceSaveData>();
    PubSubManager::instance().Register(Ev::EventId_Game_LevelWinEnd, *this,
                                       PlainHandler(this, &RaceController::OnLevelWinEnd));
    UpdateData();
}

void RaceController::UpdateData() {
    const std::int64_t now = EventCalendar::Now();
    const std::int64_t today = EventCalendar::LocalMidnight(now);
    startTimeStamp = today + kOpenHour * kHour;
    endTimeStamp = EventCalendar::NextLocalMidnight(now);
    const int weekday = eng::calendar::LocalWeekday(now);
    // The comparison is strict, so the race is still closed at exactly 06:00:00. The result is
    // stored and stays as it is until the next UpdateData.
    isOpen = std::find(WEEK_OPEN.begin(), WEEK_OPEN.end(), weekday) != WEEK_OPEN.end() && now > startTimeStamp;
    // Leaving here on other days keeps the old record untouched, which is what lets a pending
    // result survive past midnight.
    if (!isOpen || !IsUnlock()) return;
    RaceSaveData& record = Record();
    // a stamp of another race day, earlier or (written by a clock that ran ahead) later
    if (record.lastTimeStamp != endTimeStamp) ResetRaceData(record.lastTimeStamp != 0);
    PublishBadge();
}

// Stamps the record with endTimeStamp, so UpdateData must have set that first. With the stamp in
// place, later updates on the same day find it equal and do not reset again.
void RaceController::ResetRaceData(bool changeTopic) {
    RaceSaveData& record = Record();
    if (changeTopic) {
        // Topics cycle from 1 to maxTopid: with 2 topics, 1 becomes 2, and 2 becomes 3 and wraps
        // to 1. A record never stamped before keeps its topic.
        record.topic += 1;
        if (record.topic > maxTopid) record.topic = 1;
    }
    record.isComplete = false;
    record.isAutoPop = true;
    record.isJoin = false;
    record.lastTimeStamp = endTimeStamp;
    record.startLevel = 0;
    record.endLevel = 0;
    record.raceUserInfos.clear();
    record.SaveData();
}

void RaceController::GM_Reset() { ResetRaceData(false); }

void RaceController::PublishBadge() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::Race_Btn;
    badge.has = !Record().isJoin;
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

bool RaceController::IsJoin() const { return Record().isJoin; }
int RaceController::TopicId() const { return Record().topic; }
bool RaceController::IsComplete() const { return Record().isComplete; }
bool RaceController::IsUnlock() const { return SystemUnlock::IsSystemUnlock(SystemUnlockType::Race); }
bool RaceController::IsShowUI() const { return isOpen && !Record().isComplete && IsUnlock(); }
bool RaceController::IsAutoPop() const { return Record().isAutoPop; }
int RaceController::GetRaceStartLevel() const { return Record().startLevel; }
std::int64_t RaceController::GetLastTimeStamp() const { return Record().lastTimeStamp; }

void RaceController::SetAutoPop() {
    Record().isAutoPop = false;
    Record().SaveData();
}

int RaceController::GetRaceEndLevel() const {
    // Before joining this is a preview from the current level: at level 10 the race would cover 10
    // to 13. After joining the stored end is used, so it no longer moves with the player.
    return Record().isJoin ? Record().endLevel : PlayerLevel() + LevelDuration - 1;
}

// The pointer leads into the record's vector and is invalid once a reset or a join clears it. An
// unknown id gives null.
const RaceUserInfo* RaceController::GetRaceUserInfo(int id) const {
    for (const RaceUserInfo& user : Record().raceUserInfos) {
        if (user.id == id) return &user;
    }
    return nullptr;
}

int RaceController::GetOwnRank() const {
    for (const RaceUserInfo& user : Record().raceUserInfos) {
        if (user.isOwn) return user.rank;
    }
    return 5;
}

std::vector<RewardInfo> RaceController::GetRewardInfo(int rank) const {
    std::vector<RewardInfo> rewards;
    auto& table = GameConfig::ConfigData::game_racereward;
    const auto* row = table ? table->GetById(rank) : nullptr;
    if (row == nullptr) {
        if (!table) QuenraLogger::LogError(fmt::format("Game_RaceRewardCfg 不存在当前 id:{0}", rank));
        return rewards;
    }
    // Types and amounts are paired by position; the shorter list sets the count, so an entry
    // without a partner is dropped.
    const std::size_t n = std::min(row->RewardType.size(), row->RewardAmount.size());
    for (std::size_t i = 0; i < n; ++i) rewards.push_back({row->RewardType[i], row->RewardAmount[i], 0});
    return rewards;
}

int RaceController::GetRewardBoxId(int rank) const {
    auto& table = GameConfig::ConfigData::game_racereward;
    const auto* row = table ? table->GetById(rank, false) : nullptr;
    return row ? row->BoxId : 0;
}

bool RaceController::IsOwnComplete() const {
    for (const RaceUserInfo& user : Record().raceUserInfos) {
        if (user.isOwn) return user.isComplete;
    }
    return false;
}

bool RaceController::CheckRaceComplete() const {
    const RaceSaveData& record = Record();
    if (record.isComplete) return false;
    const auto finished = std::count_if(record.raceUserInfos.begin(), record.raceUserInfos.end(),
                                        [](const RaceUserInfo& u) { return u.isComplete; });
    // Three finishers fill the rewarded ranks, so the race is over even if the player is still
    // running. Otherwise the player's own finish ends it.
    return finished >= 3 || IsOwnComplete();
}

bool RaceController::IsResultPending() {
    const RaceSaveData& record = Record();
    if (!record.isJoin || record.isComplete || record.lastTimeStamp == 0) return false;
    if (EventCalendar::Now() < record.lastTimeStamp) return false;
    // The racers may not have been advanced since before midnight, so they are brought up to the
    // day's end before the check. This makes the query save the record and publish a rank update.
    UpdateRank();
    return CheckRaceComplete();
}

void RaceController::RaceJoin() {
    RaceSaveData& record = Record();
    if (record.isJoin) return;
    // Must be set before UpdateRank below, which does nothing for a player who has not joined.
    record.isJoin = true;
    record.startLevel = PlayerLevel();
    record.endLevel = record.startLevel + LevelDuration - 1;
    record.raceUserInfos.clear();
    PickRacers();
    RaceUserInfo own;
    own.isOwn = true;
    own.id = 1;
    own.rank = 1;
    // The player goes in after the four racers, making five entries, and before UpdateRank, which
    // ranks whatever is in the list.
    record.raceUserInfos.push_back(own);
    record.lastRank = 1;
    record.SaveData();
    UpdateRank();
    GameTrackEvent::TrackEvent("Event_Enter01", {{"path", 3}, {"theme_id", record.topic}});
    auto vo = std::make_shared<UIRacePageVo>();
    vo->state = 1;
    OpenPageByName(record.topic == 2 ? "UIBoatRacePage" : "UIRacePage", std::move(vo));
    PubSubManager::instance().Publish(Ev::EventID_Race_Join);
    PublishBadge();
}

void RaceController::PickRacers() {
    RaceSaveData& record = Record();
    auto& random = eng::random::Shared();
    int ruleId = 1;
    if (record.lastRank == 1 || record.lastRank == 2) {
        // The upper bound is exclusive, so this picks rule 3 or 4, and the branch below picks rule
        // 1 or 2. Any other lastRank keeps rule 1.
        ruleId = random.Range(3, 5);
    } else if (record.lastRank >= 3 && record.lastRank <= 5) {
        ruleId = random.Range(1, 3);
    }
    auto& table = GameConfig::ConfigData::game_racerule;
    const GameConfig::Game_RaceRuleCfg* rule = table ? table->GetById(ruleId) : nullptr;
    if (rule == nullptr && !table) QuenraLogger::LogError(fmt::format("Game_RaceRuleCfg 不存在当前 id:{0}", ruleId));
    // Stands in when no rule row is found. It is a named local because r refers to it until the
    // function ends.
    const GameConfig::Game_RaceRuleCfg none;
    const GameConfig::Game_RaceRuleCfg& r = rule ? *rule : none;
    // single precision, as the rule table's rate was always read: 30 % of four is 1.2, one racer
    const int firstPace = static_cast<int>(static_cast<float>(r.Rate) / 100.0f * 4.0f);
    const std::int64_t now = EventCalendar::Now();
    // LevelDuration also serves as the number of racers, giving ids 2 to 5 beside the player's 1.
    // Changing the race length would change the field too, while the 4.0f above would stay.
    for (int i = 0; i < LevelDuration; ++i) {
        RaceUserInfo user;
        user.id = i + 2;
        user.rank = i + 2;
        user.name = ProfileController::instance().GetRandomUserFakeName();
        user.skinId = ProfileController::instance().GetRandomUserFakeSkinId();
        user.skinFrameId = random.Range(0, 3);
        user.lastTimeStamp = now;
        // With firstPace at 1, the racer with id 2 gets the first duration and level range, and
        // ids 3 to 5 get the second.
        user.durationMinute = i < firstPace ? r.Duration1 : r.Duration2;
        user.randomPassLevels = i < firstPace ? r.AddLevel1 : r.AddLevel2;
        record.raceUserInfos.push_back(std::move(user));
    }
}

void RaceController::UpdateRank() {
    RaceSaveData& record = Record();
    if (!record.isJoin) return;
    const std::int64_t now = EventCalendar::Now();
    // past the race day's end the standings stand as they were at the end
    const bool dayOver = record.lastTimeStamp > 0 && now >= record.lastTimeStamp;
    const std::int64_t until = dayOver ? record.lastTimeStamp : now;
    for (RaceUserInfo& user : record.raceUserInfos) {
        if (user.isOwn) {
            // Levels won after the day's end do not count, so the player keeps the progress booked
            // before it.
            if (dayOver) continue;
            const int passed = std::max(0, PlayerLevel() - record.startLevel);
            if (user.passLevel != passed) user.passLevel = passed;
            continue;
        }
        const std::int64_t period = static_cast<std::int64_t>(user.durationMinute) * 60;
        // Whole periods only. At 25 minutes a period is 1500 seconds, so 4000 elapsed seconds give
        // 2 steps. A zero duration gives none, and a clock set back gives no positive count.
        const std::int64_t steps = period > 0 ? (until - user.lastTimeStamp) / period : 0;
        if (steps > 0) {
            // Advances by the periods used, not to the present: in that example the stamp moves
            // 3000 seconds and the remaining 1000 count towards the next step. Setting it to now
            // would lose them at each call.
            user.lastTimeStamp += steps * period;
            for (std::int64_t k = 0; k < steps; ++k) user.passLevel += Draw(user.randomPassLevels);
            user.passLevel = std::min(user.passLevel, LevelDuration);
        }
        QuenraLogger::Log(TAG, fmt::format("当前用户{0}，通关关卡：{1}", user.id, user.passLevel));
    }

    std::vector<RaceUserInfo*> running;
    // Finished entries are left out, so their ranks stay fixed. The pointers lead into the
    // record's vector, which must not grow or shrink while they are in use.
    for (RaceUserInfo& user : record.raceUserInfos) {
        if (!user.isComplete) running.push_back(&user);
    }
    // More levels come first, and the player wins a tie. Racers on equal levels keep their list
    // order because the sort is stable.
    std::stable_sort(running.begin(), running.end(), [](const RaceUserInfo* a, const RaceUserInfo* b) {
        if (a->passLevel != b->passLevel) return a->passLevel > b->passLevel;
        return a->isOwn && !b->isOwn;
    });
    const int total = static_cast<int>(record.raceUserInfos.size());
    const int unfinished = static_cast<int>(running.size());
    for (int j = 0; j < unfinished; ++j) {
        RaceUserInfo& user = *running[static_cast<std::size_t>(j)];
        // Finished entries hold the top ranks, and the rest follow. With 5 entries and 3
        // unfinished, the first of these gets 5 - 3 + 0 + 1 = 3.
        user.rank = total - unfinished + j + 1;
        if (user.passLevel < LevelDuration) continue;
        // Set after the rank is assigned, which freezes that rank: the next call no longer sorts
        // this entry.
        user.isComplete = true;
        if (user.isOwn) {
            Module::Race::RaceUserCompleteArgs args;
            args.id = 1;
            args.rank = user.rank;
            PubSubManager::instance().Publish(Ev::EventID_Race_UserComplete, args);
        }
        QuenraLogger::Log(TAG, fmt::format("当前用户{0}已经完成，排名{1}", user.id, user.rank));
    }
    record.SaveData();
    PubSubManager::instance().Publish(Ev::EventID_Race_UpdateRank);
}

// A win counts for the race the moment it is booked, so a race finished just before
// midnight is still the player's when its result shows after it.
void RaceController::OnLevelWinEnd() {
    RaceSaveData& record = Record();
    // The day's end itself is already too late, matching the cut-off in UpdateRank.
    if (!record.isJoin || record.isComplete || EventCalendar::Now() >= record.lastTimeStamp) return;
    for (RaceUserInfo& user : record.raceUserInfos) {
        if (!user.isOwn || user.isComplete) continue;
        const int passed = std::max(0, PlayerLevel() - record.startLevel);
        if (user.passLevel == passed) return;
        // Stores progress without ranking it. A later UpdateRank uses this value, even after the
        // day's end, when it no longer reads the player's level.
        user.passLevel = passed;
        record.SaveData();
        return;
    }
}

void RaceController::OnRaceComplete(std::function<void()> closeCB) {
    RaceSaveData& record = Record();
    // A repeated call pays nothing and publishes nothing, but still runs the callback so that a
    // waiting caller can go on.
    if (record.isComplete) {
        if (closeCB) closeCB();
        return;
    }
    // Reads the stored rank without refreshing it, so UpdateRank has to run beforehand.
    const int rank = GetOwnRank();
    const bool rewarded = rank >= 1 && rank <= 3;
    const std::vector<RewardInfo> rewards = rewarded ? GetRewardInfo(rank) : std::vector<RewardInfo>{};
    {
        // the mark and the rewards reach the disk together: a restart neither pays twice
        // nor loses the prize
        SaveCommit commit("RaceComplete");
        record.isComplete = true;
        record.SaveData();
        if (rewarded) RewardHelper::OnRewardSaveData(rewards, "Race");
        commit.End();
    }
    if (rewarded) {
        // The callback is handed to the reward view here and must not be called again in this
        // function. Ranks 4 and 5 have no view, so the branch below calls it directly.
        RewardHelper::OnRewardShowView(rewards, nullptr, std::move(closeCB), GetRewardBoxId(rank), "");
    } else if (closeCB) {
        closeCB();
    }
    PubSubManager::instance().Publish(Ev::EventID_Race_Complete);
}

}  // namespace Orvane
