/*
 * Runs a weekly race between the player and simulated opponents, with its state kept in one save
 * record. Init loads the growth period and registers a one-second tick; the tick derives the phase
 * from stored timestamps, starts a new window when the old one has run out, and grows the
 * opponents' scores while a joined race is open. Joining builds the board, and each score change
 * goes through ReRank, which orders it and stores the ranks. Claiming reads the stored rank, so it
 * depends on that ordering having run. Theme rows are looked up by the record's theme id and may
 * be absent, so callers check for null.
 */
#include "events/progress/collection/collection_race_controller.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/system/random.h"
#include "events/progress/collection/collection_info_list.h"
#include "events/progress/collection/collection_page_vo.h"
#include "events/progress/collection/collection_window.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "lobby/home/open_page.h"
#include "lobby/pages/profile_controller.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

// Returned by reference so that a reader replaced later is picked up. It can be null, which
// RowCount and CurCfg test for.
auto& Table() { return GameConfig::ConfigData::game_collectionrace; }

int RowCount() {
    auto& table = Table();
    return table ? static_cast<int>(table->GetAll().size()) : 0;
}

// min .. max inclusive, the bounds in either order; 0 for a row without them.
int Draw(const std::vector<int>& range) {
    if (range.empty()) return 0;
    const int lo = std::min(range.front(), range.back());
    const int hi = std::max(range.front(), range.back());
    // The upper bound of Range is exclusive, hence the + 1: [1, 3] becomes Range(1, 4) and yields
    // 1, 2 or 3. Only the first and last elements count, so a single-element list gives a
    // constant.
    return eng::random::Shared().Range(lo, hi + 1);
}

int SaturatingAdd(int a, int b) {
    // Tested before adding because signed overflow is undefined. With b = 10 the limit is
    // 2147483637, so any larger a returns INT_MAX.
    if (b > 0 && a > INT_MAX - b) return INT_MAX;
    return a + b;
}

}  // namespace

int FirstUtf16Unit(const std::string& utf8) {
    if (utf8.empty()) return -1;
    // Bytes past the end read as 0, so a truncated sequence cannot read outside the string. The
    // cast to unsigned char keeps bytes from 0x80 up from turning negative.
    const auto b = [&](std::size_t i) { return i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0u; };
    const unsigned c0 = b(0);
    unsigned cp = c0;
    // The lead-byte tests run from the highest threshold down, since each lower one would also
    // match the longer forms. F0 9F 98 80 decodes to 0x1F600; less 0x10000 and shifted right by 10
    // that is 0x3D, giving the surrogate 0xD83D.
    if (c0 >= 0xF0) {
        cp = ((c0 & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    } else if (c0 >= 0xE0) {
        cp = ((c0 & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    } else if (c0 >= 0xC0) {
        cp = ((c0 & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    }
    // beyond the basic plane the first unit is the high surrogate
    if (cp >= 0x10000) return static_cast<int>(0xD800 + ((cp - 0x10000) >> 10));
    return static_cast<int>(cp);
}

CollectionRaceController::CollectionRaceController() = default;

CollectionRaceController::~CollectionRaceController() {
    // The registered callback holds this object, so it must be removed before the object goes.
    // HasInstance avoids reaching for the timer singleton when it no longer exists at shutdown.
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
}

CollectionRaceSaveData& CollectionRaceController::Record() const {
    // Fetched on first use, so getters work before Init has run. The record belongs to
    // DataSaveManager; this class keeps just the pointer, mutable so that const getters can fill
    // it.
    if (saveData == nullptr) saveData = DataSaveManager::instance().GetData<CollectionRaceSaveData>();
    return *saveData;
}

void CollectionRaceController::Init() {
    TimerManager::instance().Register(1.0f, GetInstanceId(),
                                      TimerCallback(this, &CollectionRaceController::UpdateTime), true);
    saveData = DataSaveManager::instance().GetData<CollectionRaceSaveData>();
    auto& rules = GameConfig::ConfigData::game_collectionracerule;
    const auto* first = rules ? rules->GetById(1) : nullptr;
    if (first == nullptr && !rules) QuenraLogger::LogError("Game_CollectionRaceRuleCfg 不存在当前 id:1");
    // Rule 1 sets the period for all rules, turned from minutes into seconds: a Duration of 10
    // gives 600. Without that row the period is 0, which Grow treats as no growth.
    updateDuration = first ? static_cast<std::int64_t>(first->Duration) * 60 : 0;
    // Brings the record up to date without waiting for the first tick. It must follow the period
    // above, because it may call Grow.
    UpdateTime();
    if (GlobalConfig::isLog()) LogRecord();
}

void CollectionRaceController::LogRecord() const {
    const CollectionRaceSaveData& r = Record();
    LogCollectionWindow(TAG, {r.startTimeStamp, r.endTimeStamp, r.endRewardTimeStamp, r.nextStartTimeStamp});
    QuenraLogger::Log(TAG, "多人竞赛：$" + r.ToJsonText());
}

void CollectionRaceController::UpdateTime() {
    CollectionRaceSaveData& r = Record();
    const std::int64_t now = EventCalendar::Now();
    // a window that begins more than a week ahead was computed by a clock that ran ahead
    if (r.startTimeStamp <= 0 || IsCollectionWindowStale(r.startTimeStamp, now)) ResetTime();
    r.state = CollectionState(now, r.endTimeStamp, r.endRewardTimeStamp);
    // The comparison is strict, so at exactly the next start the race is still closed and it
    // resets a second later. ResetTime also refreshes the state, so the next line sees the new
    // window.
    if (r.state == 0 && r.nextStartTimeStamp < now) ResetTime();
    if (r.state == 1 && r.isJoinIn) Grow(now);
}

void CollectionRaceController::Grow(std::int64_t now) {
    CollectionRaceSaveData& r = Record();
    const std::int64_t period = updateDuration;
    if (period <= 0) return;  // a growth period of 0: the simulated players stand still
    const std::int64_t elapsed = now - r.lastUpdateCollectionAddTime;
    // Exactly one period pays nothing yet: with 600 seconds, growth starts at 601. This also
    // returns when the clock has moved back and elapsed is negative.
    if (elapsed <= period) return;
    const std::int64_t steps = elapsed / period;
    auto& rules = GameConfig::ConfigData::game_collectionracerule;
    for (CollectionRaceUserInfo& user : r.userInfos) {
        // The player's score comes from the record through ReRank and must not grow here.
        if (user.isOwn) continue;
        const auto* rule = rules ? rules->GetById(user.ruleId, false) : nullptr;
        if (rule == nullptr) continue;
        // Each missed period gets its own draw, so a long absence adds up separate random amounts
        // rather than multiplying one.
        for (std::int64_t k = 0; k < steps; ++k) {
            // a score never drops, whatever the table's range
            user.collectNum = SaturatingAdd(user.collectNum, std::max(0, Draw(rule->AddNum)));
        }
    }
    // Moves the mark by whole periods instead of to now, so the remainder is kept. After 1500
    // seconds with a period of 600, two steps are paid, the mark advances 1200, and 300 seconds
    // carry over.
    r.lastUpdateCollectionAddTime += steps * period;
    ReRank();
    r.SaveData();
}

void CollectionRaceController::ResetTime() {
    CollectionRaceSaveData& r = Record();
    const std::int64_t now = EventCalendar::Now();
    const CollectionWindow w = CollectionWindowAt(now, START_WEEK, OPEN_DAYS, STAY_REWARD_TIME_SECOND);
    r.startTimeStamp = w.start;
    r.endTimeStamp = w.end;
    r.endRewardTimeStamp = w.rewardEnd;
    r.nextStartTimeStamp = w.nextStart;
    // The theme moves on only while the window is open or paying rewards. A reset between windows
    // keeps it, because the reset at the next start will advance it; moving here too would skip a
    // theme.
    if (now < w.rewardEnd) r.id = NextCollectionTheme(r.id, RowCount());
    // Starts the growth clock afresh, so time from before this window is not owed to the
    // opponents.
    r.lastUpdateCollectionAddTime = now;
    r.isAutoPop1 = true;
    r.isAutoPop2 = true;
    r.isJoinIn = false;
    r.collectNum = 0;
    r.isCollectReward = false;
    r.isPurcaseGift = false;
    r.isResult = false;
    r.state = CollectionState(now, r.endTimeStamp, r.endRewardTimeStamp);
    r.SaveData();
}

const GameConfig::Game_CollectionRaceCfg* CollectionRaceController::CurCfg() const {
    auto& table = Table();
    return table ? table->GetById(Record().id, false) : nullptr;
}

bool CollectionRaceController::IsOpen() const {
    return CurCfg() != nullptr && SystemUnlock::IsSystemUnlock(SystemUnlockType::CollectionRace) &&
           Record().state == 1;
}

bool CollectionRaceController::IsShowUI() const {
    const CollectionRaceSaveData& r = Record();
    // In the reward phase the entry shows only to a player who joined and has not yet been through
    // the result; SetResult ends it.
    return SystemUnlock::IsSystemUnlock(SystemUnlockType::CollectionRace) &&
           (r.state == 1 || (r.state == 2 && !r.isResult && r.isJoinIn));
}

bool CollectionRaceController::IsShowFinishResult() const { return Record().state == 2 && !Record().isResult; }

bool CollectionRaceController::IsShowGift() const { return IsOpen() && !Record().isPurcaseGift; }

// One second past the stored end, so this value does not equal endTimeStamp.
std::int64_t CollectionRaceController::EndTimeStamp() const { return Record().endTimeStamp + 1; }

int CollectionRaceController::CurrentCollectionNum() const { return Record().collectNum; }

const std::vector<CollectionRaceUserInfo>& CollectionRaceController::GetRaceUserInfoList() const {
    return Record().userInfos;
}

int CollectionRaceController::GetOwnRank() const {
    for (const CollectionRaceUserInfo& user : Record().userInfos) {
        if (user.isOwn) return user.rank;
    }
    return 0;
}

const std::pair<int, std::vector<RewardInfo>>& CollectionRaceController::GetBoxRewardInfos(int rank) {
    // Ranks 1 to 3 have their own rows, 4 to 10 share row 4, and later ranks use row 5. Rank 0,
    // meaning no board entry, also shows row 4. Whether a rank is paid at all is decided by
    // CollectReward, not here.
    int rowId = 5;
    if (rank <= 0) {
        rowId = 4;
    } else if (rank <= 3) {
        rowId = rank;
    } else if (rank <= 10) {
        rowId = 4;
    }
    // Cached by row, so ranks 4 and 10 share one entry, and a table replaced after the first
    // lookup is not read again. A missing row is cached too, as box 1 without rewards.
    const auto cached = boxRewardInfoDic.find(rowId);
    if (cached != boxRewardInfoDic.end()) return cached->second;
    std::pair<int, std::vector<RewardInfo>> entry{1, {}};
    auto& table = GameConfig::ConfigData::game_collectionracereward;
    const auto* row = table ? table->GetById(rowId) : nullptr;
    if (row != nullptr) {
        entry.first = row->BoxId;
        // The two columns are paired by index; the shorter one sets the number of rewards.
        const std::size_t n = std::min(row->RewardType.size(), row->RewardAmount.size());
        for (std::size_t i = 0; i < n; ++i) entry.second.push_back({row->RewardType[i], row->RewardAmount[i], 0});
    }
    // References into a std::map survive later insertions, so the returned one stays valid while
    // other rows are added.
    return boxRewardInfoDic.emplace(rowId, std::move(entry)).first->second;
}

bool CollectionRaceController::CanCollectReward() const {
    const int rank = GetOwnRank();
    return !IsOpen() && !Record().isCollectReward && rank >= 1 && rank <= kPaidRanks;
}

std::string CollectionRaceController::GetCollectionImgPath(bool isBig) const {
    const auto* cfg = CurCfg();
    if (cfg == nullptr) return {};
    return isBig ? cfg->IconPath + "_big" : cfg->IconPath;
}

int CollectionRaceController::GetCollectionMuti() const {
    // Only reports the factor. AddCollection adds its argument unchanged, so the caller has to
    // multiply.
    return ItemController::instance().IsItemEndless(kDoubleItemId) ? 2 : 1;
}

bool CollectionRaceController::IsAutoPop1() const { return Record().isAutoPop1; }
bool CollectionRaceController::IsAutoPop2() const { return Record().isAutoPop2; }

std::vector<CollectionInfo> CollectionRaceController::GetCollectionInfo() {
    if (!IsOpen()) return {};
    // IsOpen has already checked that the theme row exists, which makes this dereference valid.
    return DrawCollectionInfos(EVENT_ID, CurCfg()->CollectTemplate, SPAWN_RATIO);
}

void CollectionRaceController::AddCollection(int num) {
    if (CurCfg() == nullptr || num <= 0) return;
    CollectionRaceSaveData& r = Record();
    r.collectNum = SaturatingAdd(r.collectNum, num);
    // Before joining there is no entry for the player and ReRank returns at once; the count waits
    // in the record until BuildBoard picks it up.
    ReRank();
    r.SaveData();
}

void CollectionRaceController::JoinIn() {
    CollectionRaceSaveData& r = Record();
    r.isJoinIn = true;
    // Growth counts from joining, so the opponents gain nothing for the part of the window that
    // has already passed.
    r.lastUpdateCollectionAddTime = EventCalendar::Now();
    // Discards the old board and draws new opponents, which is why OpenPageUI checks isJoinIn
    // first.
    BuildBoard();
    r.SaveData();
}

void CollectionRaceController::BuildBoard() {
    CollectionRaceSaveData& r = Record();
    r.userInfos.clear();
    auto& random = eng::random::Shared();
    auto& profile = ProfileController::instance();
    if (auto& rules = GameConfig::ConfigData::game_collectionracerule) {
        for (const auto* rule : rules->GetAll()) {
            // single precision, as the table's rates always were: 33 % of 50 is 16.5, 16 players
            const int n = static_cast<int>(static_cast<float>(rule->Rate) / 100.0f * static_cast<float>(kBoardSize));
            for (int i = 0; i < n; ++i) {
                CollectionRaceUserInfo user;
                user.collectNum = Draw(rule->BaseNum);
                user.name = profile.GetRandomUserFakeName();
                user.skinId = profile.GetRandomUserFakeSkinId();
                user.skinFrameId = random.Range(0, 3);
                // Kept with the player so that Grow can find the matching growth range later.
                user.ruleId = rule->id;
                r.userInfos.push_back(std::move(user));
            }
        }
    }
    // the player takes the last simulated place
    if (!r.userInfos.empty()) r.userInfos.pop_back();
    // The score is left unset because ReRank copies it from the record. Shares are cut to whole
    // players, so the board can be short of 50: rates of 33 and 67 give 16 + 33, and 49 entries in
    // total.
    CollectionRaceUserInfo own;
    own.isOwn = true;
    r.userInfos.push_back(own);
    ReRank();
}

void CollectionRaceController::ReRank() {
    CollectionRaceSaveData& r = Record();
    const auto own = std::find_if(r.userInfos.begin(), r.userInfos.end(),
                                  [](const CollectionRaceUserInfo& u) { return u.isOwn; });
    if (own == r.userInfos.end()) return;
    // The record is the source of the player's score. The copy must precede the sort, which moves
    // entries and leaves the iterator pointing at someone else.
    own->collectNum = r.collectNum;
    // A stable sort keeps opponents with equal keys in their previous order, so they do not swap
    // places from one ranking to the next.
    std::stable_sort(r.userInfos.begin(), r.userInfos.end(),
                     [](const CollectionRaceUserInfo& a, const CollectionRaceUserInfo& b) {
                         if (a.collectNum != b.collectNum) return a.collectNum > b.collectNum;
                         // The key -1 lies below the first unit of any non-empty name, so the
                         // player wins ties against named opponents.
                         const int ka = a.isOwn ? -1 : FirstUtf16Unit(a.name);
                         const int kb = b.isOwn ? -1 : FirstUtf16Unit(b.name);
                         return ka < kb;
                     });
    // Ranks follow position from 1, so players with equal scores still get different ranks.
    for (std::size_t i = 0; i < r.userInfos.size(); ++i) r.userInfos[i].rank = static_cast<int>(i) + 1;
}

void CollectionRaceController::CollectReward() {
    CollectionRaceSaveData& r = Record();
    if (r.isCollectReward) return;
    const int rank = GetOwnRank();
    // An unpaid rank still closes the claim and publishes the event below; it just gets no rewards
    // and no reward view.
    const bool paid = rank >= 1 && rank <= kPaidRanks;
    const auto reward = GetBoxRewardInfos(rank);
    {
        // the claim and its rewards reach the disk together
        SaveCommit commit("CollectionRaceReward");
        // Set before the rewards are added, inside the same commit, so the early return above
        // stops a second claim from paying again.
        r.isCollectReward = true;
        r.SaveData();
        if (paid) RewardHelper::OnRewardSaveData(reward.second, "CollectionRace");
        commit.End();
    }
    if (paid) {
        const auto* cfg = CurCfg();
        GameTrackEvent::TrackEvent("Event_03_rank", {{"theme_id", cfg ? cfg->id : 0}, {"rank_num", rank}});
        RewardHelper::OnRewardShowView(reward.second, nullptr, nullptr, reward.first, "");
    }
    PubSubManager::instance().Publish(Ev::EventID_CollectionRace_CollectReward);
}

void CollectionRaceController::SetAutoPop1() {
    Record().isAutoPop1 = false;
    Record().SaveData();
}

void CollectionRaceController::SetAutoPop2() {
    Record().isAutoPop2 = false;
    Record().SaveData();
}

void CollectionRaceController::SetPurchaseGift() {
    if (Record().isPurcaseGift) return;
    Record().isPurcaseGift = true;
    Record().SaveData();
}

void CollectionRaceController::SetResult() {
    Record().isResult = true;
    Record().SaveData();
}

void CollectionRaceController::OpenPageUI(std::any vo) {
    const auto* cfg = CurCfg();
    if (cfg == nullptr) return;
    const std::string theme = std::to_string(cfg->id);
    // With nothing collected the tips page opens and the player does not join, so no board is
    // built yet.
    if (Record().collectNum <= 0) {
        OpenPageByName("UICollectionRaceTipsPage" + theme, std::move(vo));
        return;
    }
    // Joining comes before the page opens, so that the board already exists when the page appears.
    if (!Record().isJoinIn) JoinIn();
    OpenPageByName("UICollectionRacePage" + theme, std::move(vo));
}

void CollectionRaceController::OpenGiftPageUI(int openIndex) {
    const auto* cfg = CurCfg();
    if (cfg == nullptr) return;
    // The any carries a shared_ptr to this type, so the receiver must cast to exactly that pointer
    // type.
    auto vo = std::make_shared<UICollectionRaceGiftPackPageVo>();
    vo->openIndex = openIndex;
    OpenPageByName("UICollectionRaceGiftPackPage" + std::to_string(cfg->id), std::move(vo));
}

void CollectionRaceController::TrackJoinEvent(int path) const {
    const auto* cfg = CurCfg();
    // A theme id of 0 is sent when the record's theme has no row.
    GameTrackEvent::TrackEvent("Event_03_join", {{"theme_id", cfg ? cfg->id : 0}, {"path", path}});
}

void CollectionRaceController::TrackShowEvent() const {
    const auto* cfg = CurCfg();
    GameTrackEvent::TrackEvent("Event_03_show", {{"theme_id", cfg ? cfg->id : 0}});
}

}  // namespace Orvane
