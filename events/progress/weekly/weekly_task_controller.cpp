/*
 * Keeps the saved record of the week's tasks and box bar in step with game events and the clock.
 * Init loads the stage rows, lets InitData reset an expired week and index the tasks by key, then
 * subscribes to the timer and the event bus. Events end in AddTask or SetTask, which find tasks
 * through that index, change the record and save it. CollectTask turns a task into bar points,
 * CollectBoxStage turns a full stage into items, and both refresh a badge computed from the
 * record. A periodic check repeats InitData when the week runs out.
 */
#include "events/progress/weekly/weekly_task_controller.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/items/item_id.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/startup/system_unlock.h"
#include "engine/core/cs_format.h"
#include "engine/system/random.h"
#include "events/progress/race/race_args.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "framework/lang/language_manager.h"
#include "framework/time/event_calendar.h"
#include "framework/time/timer_manager.h"
#include "framework/widgets/red_point.h"
#include "lobby/home/lobby_ports.h"
#include "shop/rewards/reward_helper.h"

namespace Orvane {
namespace {

using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::EventPeriod;
using Quenra::Utils::QuenraLogger;
using Ev = GameGlobalEventConfig;

constexpr int kShakeSeconds = 2;

int PlayerLevel() { return DataSaveManager::instance().GetData<PlayerSaveData>()->level; }

// Pairs the two columns by position and stops at the shorter one, so three types with two amounts
// give two rewards instead of reading past the end.
std::vector<RewardInfo> RowRewards(const GameConfig::Game_WeeklyTaskRewardCfg& row) {
    std::vector<RewardInfo> rewards;
    const std::size_t n = std::min(row.RewardType.size(), row.RewardAmount.size());
    for (std::size_t i = 0; i < n; ++i) rewards.push_back({row.RewardType[i], row.RewardAmount[i], 0});
    return rewards;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

WeeklyTaskController::WeeklyTaskController() = default;

// The timer and the bus hold callbacks bound to this object, so both are dropped here. HasInstance
// is asked first so that teardown does not call on a manager that is already gone.
WeeklyTaskController::~WeeklyTaskController() {
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

// Type 3 with item 0 gives "WeeklyTask_3_0"; events without an item pass 0. The key is also stored
// with each saved task, so a change of format would make InitData see a mismatch and clear the
// progress of running tasks.
std::string WeeklyTaskController::TaskKey(int type, int itemId) {
    return fmt::format("WeeklyTask_{0}_{1}", type, itemId);
}

// Fetches the record on first use, so const queries work even before Init has run; this is why
// saveData is mutable.
WeeklyTaskSaveData& WeeklyTaskController::Record() const {
    if (saveData == nullptr) saveData = DataSaveManager::instance().GetData<WeeklyTaskSaveData>();
    return *saveData;
}

void WeeklyTaskController::Init() {
    saveData = DataSaveManager::instance().GetData<WeeklyTaskSaveData>();
    saveData->ToLog("周任务数据");
    // The stage rows must be loaded before InitData: a reset there pays full stages by walking
    // this list, and with an empty list it would clear the bar without paying anything.
    taskRewardList.clear();
    if (auto& table = GameConfig::ConfigData::game_weeklytaskreward) {
        for (const auto* row : table->GetAll()) taskRewardList.push_back(row);
    }
    InitData();
    TimerManager::instance().Register(1.0f, GetInstanceId(), TimerCallback(this, &WeeklyTaskController::Update),
                                      true);
    auto& bus = PubSubManager::instance();
    bus.Register(Ev::EventId_Game_ShakeForce, *this, PlainHandler(this, &WeeklyTaskController::OnShake));
    bus.Register(Ev::EventID_Race_UserComplete, *this,
                 PayloadHandler(this, &WeeklyTaskController::OnRaceUserComplete));
    bus.Register(Ev::EventID_Pass_Upgrate, *this, PayloadHandler(this, &WeeklyTaskController::OnPassUpgrade));
    bus.Register(Ev::EventID_Item_Consume, *this, PayloadHandler(this, &WeeklyTaskController::OnItemConsume));
    PublishNewTasksBadge();
    PublishRewardBadge();
}

// Runs on the one-second timer, so a week that ends while the game is open is replaced without a
// restart.
void WeeklyTaskController::Update() {
    if (EventCalendar::IsDue(Record().weeklyZeroStampEnd, EventPeriod::Weekly(), EventCalendar::Now())) InitData();
}

void WeeklyTaskController::InitData() {
    WeeklyTaskSaveData& record = Record();
    // an end more than a week ahead was written by a clock that ran ahead: the week is over
    if (EventCalendar::IsDue(record.weeklyZeroStampEnd, EventPeriod::Weekly(), EventCalendar::Now())) {
        ResetWeeklyTask();
    }
    QuenraLogger::Log(TAG, fmt::format("当前每周任务 group : {0}", record.group));
    // Rebuilt from scratch because a reset replaces the task list, and old positions would then
    // point at other tasks.
    cacheWeeklyTaskInfoDic.clear();
    for (std::size_t i = 0; i < record.currentInfoList.size(); ++i) {
        WeeklyTaskInfo& task = record.currentInfoList[i];
        const auto cfg = GetWeeklyTaskConfig(task.id);
        if (!cfg) {
            // A task whose row is gone stays in the record but out of the index, so events no
            // longer reach it and GetTaskInfo returns null for it.
            QuenraLogger::LogError(fmt::format("找不到任务配置! id:{0}", task.id));
            continue;
        }
        const std::string key = TaskKey(cfg->Type(), cfg->TargetItemId());
        // The row behind this id now asks for something else: a task saved as type 5 whose row
        // says type 7 starts over at 0 with the new target. A change of TargetNum alone leaves the
        // key equal, and the task keeps its saved maxNum.
        if (key != task.key) {
            task.key = key;
            task.curNum = 0;
            task.maxNum = cfg->TargetNum();
            task.isCollect = false;
            QuenraLogger::LogWarning(fmt::format("当前任务和表格对不上！ 噶了 id:{0}", cfg->id()));
        }
        // Positions are stored rather than pointers, since growth of the list could move its
        // elements.
        cacheWeeklyTaskInfoDic[key].push_back(i);
    }
}

void WeeklyTaskController::ResetWeeklyTask() {
    WeeklyTaskSaveData& record = Record();
    {
        // the stages paid, the new week and the inventory reach the disk together
        SaveCommit commit("WeeklyTaskReset");
        // Must come before the clearing below: which stages are full and unclaimed is read from
        // boxProgress and boxCollectList.
        PayFullStages();
        // Set before the draw, because TaskRows and GetWeeklyTaskConfig choose their table by this
        // flag. A record that still has it off keeps reading the old table until its week ends
        // here.
        record.isUseNewCfg = true;
        // Counted before the draw as well: ResetDailyTask recognises the first week by round being
        // 1.
        record.round += 1;
        record.currentInfoList.clear();
        record.boxProgress = 0;
        record.collectIds.clear();
        record.boxCollectList.clear();
        const std::int64_t today = EventCalendar::LocalMidnight(EventCalendar::Now());
        // seven dates on, a local midnight even across a clock change
        record.weeklyZeroStampEnd = EventCalendar::OnePeriodAfter(EventPeriod::Weekly(), today);
        ResetDailyTask();
        record.SaveData();
        commit.End();
    }
    record.ToLog("周任务数据");
    QuenraLogger::Log("使用新周任务配置");
}

// Full stages nobody claimed are noted, as ever, and now paid too: the player earned them.
void WeeklyTaskController::PayFullStages() {
    WeeklyTaskSaveData& record = Record();
    for (int n = 1; n <= static_cast<int>(taskRewardList.size()); ++n) {
        if (!IsBoxStageFill(n) || IsBoxStageCollect(n)) continue;
        // Noted even when the reward row is missing; boxCollectShowList below gets only the stages
        // that were really paid, so the lobby does not show a reward nobody received.
        record.boxCollectCacheList.push_back(n);
        const auto* row = RewardRow(n);
        if (row == nullptr) continue;
        RewardHelper::OnRewardSaveData(RowRewards(*row), "WeeklyTask");
        record.boxCollectShowList.push_back(n);
    }
}

// Draws the week's group and copies its rows into the record with zero progress. It does not save;
// ResetWeeklyTask does so inside its commit.
void WeeklyTaskController::ResetDailyTask() {
    WeeklyTaskSaveData& record = Record();
    record.currentInfoList.clear();
    record.collectIds.clear();
    const std::vector<WeeklyTaskConfig> rows = TaskRows();
    // the groups in order of first appearance in the id-sorted rows
    std::vector<int> groups;
    for (const WeeklyTaskConfig& row : rows) {
        if (!Contains(groups, row.Group())) groups.push_back(row.Group());
    }
    int groupValue = 1;
    // The first week skips the draw and takes the rows whose Group column is 1. Later weeks store
    // in record.group a position in the groups list, counted from 1, not the column value: with
    // groups 1, 4, 7 a draw of 2 means Group 4.
    if (record.round == 1) {
        record.group = 1;
    } else if (groups.empty()) {
        QuenraLogger::LogWarning(TAG, "周任务表没有任务，本周没有任务");
        // Zero marks a week without tasks and skips the fill below; record.group keeps its last
        // value.
        groupValue = 0;
    } else {
        record.group = DrawGroup(static_cast<int>(groups.size()));
        groupValue = groups[static_cast<std::size_t>(record.group - 1)];
    }
    if (groupValue != 0) {
        for (const WeeklyTaskConfig& row : rows) {
            if (row.Group() != groupValue) continue;
            record.currentInfoList.push_back(
                {row.id(), TaskKey(row.Type(), row.TargetItemId()), 0, row.TargetNum(), false});
        }
    }
    record.dailyZeroStampEnd = EventCalendar::LocalMidnight(EventCalendar::Now()) + 86400;
    // Raises the new-tasks badge, which stays up until ClearRedPoint.
    record.progressChanged = true;
    PublishNewTasksBadge();
}

// Uniform over the groups other than last week's; a table of one group keeps it (a draw that
// must differ would never end).
int WeeklyTaskController::DrawGroup(int groups) const {
    if (groups == 1) return 1;
    const int last = Record().group;
    auto& random = eng::random::Shared();
    // Last week's position does not fit this table, for instance after the table shrank, so
    // nothing has to be left out. Range excludes its upper bound, hence groups + 1.
    if (last < 1 || last > groups) return random.Range(1, groups + 1);
    // Draws from one position fewer and steps over last week's. With 4 groups and last 2, the draw
    // gives 1, 2 or 3, which become 1, 3 and 4, each equally likely.
    const int g = random.Range(1, groups);
    return g >= last ? g + 1 : g;
}

std::vector<WeeklyTaskConfig> WeeklyTaskController::TaskRows() const {
    std::vector<WeeklyTaskConfig> rows;
    if (Record().isUseNewCfg) {
        if (auto& table = GameConfig::ConfigData::game_weeklytasknew) {
            for (const auto* row : table->GetAll()) rows.emplace_back(*row);
        }
    } else if (auto& table = GameConfig::ConfigData::game_weeklytask) {
        for (const auto* row : table->GetAll()) rows.emplace_back(*row);
    }
    return rows;
}

// Looks in the same table TaskRows draws from, so a saved id is resolved against the table its
// task came from. Empty when the table or the row is missing.
std::optional<WeeklyTaskConfig> WeeklyTaskController::GetWeeklyTaskConfig(int id) const {
    if (Record().isUseNewCfg) {
        auto& table = GameConfig::ConfigData::game_weeklytasknew;
        if (const auto* row = table ? table->GetById(id) : nullptr) return WeeklyTaskConfig(*row);
        return std::nullopt;
    }
    auto& table = GameConfig::ConfigData::game_weeklytask;
    if (const auto* row = table ? table->GetById(id) : nullptr) return WeeklyTaskConfig(*row);
    return std::nullopt;
}

// Several tasks may share a key, for example the same goal with different targets. The pointers
// lead into the record's own list: writes change the save data, and they must not be kept across a
// reset.
std::vector<WeeklyTaskInfo*> WeeklyTaskController::TasksOf(const std::string& key) {
    std::vector<WeeklyTaskInfo*> tasks;
    const auto it = cacheWeeklyTaskInfoDic.find(key);
    if (it == cacheWeeklyTaskInfoDic.end()) return tasks;
    auto& list = Record().currentInfoList;
    for (const std::size_t i : it->second) {
        if (i < list.size()) tasks.push_back(&list[i]);
    }
    return tasks;
}

// Adds to each unlocked, unfinished task with this key, capped at its target: 8 of 10 plus 5 gives
// 10. Progress made while a task is locked is not counted later.
void WeeklyTaskController::AddTask(WeeklyTaskType type, int num, int itemId) {
    if (!SystemUnlock::IsSystemUnlock(SystemUnlockType::WeeklyTask)) return;
    const std::string key = TaskKey(static_cast<int>(type), itemId);
    bool changed = false;
    for (WeeklyTaskInfo* task : TasksOf(key)) {
        if (!IsWeeklyTaskUnlock(task->id) || task->curNum >= task->maxNum) continue;
        task->curNum = std::min(task->curNum + num, task->maxNum);
        changed = true;
    }
    // Events that move no task end here, so frequent ones do not cause a save each time.
    if (!changed) return;
    Record().SaveData();
    QuenraLogger::Log(TAG, fmt::format("添加任务进度 {0}  key {1} : {2}", ToString(type), key, num));
    PublishRewardBadge();
}

// Takes a reached value, not an increment, so repeating a report adds nothing. A value at or below
// the stored progress is ignored; 7 reported to a task at 4 of 5 gives 5.
void WeeklyTaskController::SetTask(WeeklyTaskType type, int num, int itemId) {
    if (!SystemUnlock::IsSystemUnlock(SystemUnlockType::WeeklyTask)) return;
    const std::string key = TaskKey(static_cast<int>(type), itemId);
    bool changed = false;
    for (WeeklyTaskInfo* task : TasksOf(key)) {
        if (!IsWeeklyTaskUnlock(task->id) || task->curNum >= num || task->isCollect) continue;
        task->curNum = std::min(num, task->maxNum);
        changed = true;
    }
    if (!changed) return;
    Record().SaveData();
    QuenraLogger::Log(TAG, fmt::format("设置任务进度 {0} : {1}", ToString(type), num));
}

void WeeklyTaskController::UpdateData() {
    const auto pass = LobbyPorts::Get<PassQueries>().GetCurrentProgress();
    // Level 0 stands for no pass progress and changes nothing, since SetTask skips a value that is
    // not above the stored one.
    const int passLevel = pass ? pass->Level : 0;
    SetTask(WeeklyTaskType::Pass, passLevel, 0);
    QuenraLogger::Log(TAG, fmt::format("当前通行证lv:{0}", passLevel));
    ShowPaidStages();
}

// Only shows: the items were already granted by PayFullStages at the reset. Clearing and saving
// the list keeps the same rewards from being shown at the next visit.
void WeeklyTaskController::ShowPaidStages() {
    WeeklyTaskSaveData& record = Record();
    if (record.boxCollectShowList.empty()) return;
    for (const int n : record.boxCollectShowList) {
        if (const auto* row = RewardRow(n)) {
            RewardHelper::OnRewardShowView(RowRewards(*row), nullptr, nullptr, row->BoxId, "");
        }
    }
    record.boxCollectShowList.clear();
    record.SaveData();
}

const std::vector<WeeklyTaskInfo>& WeeklyTaskController::GetWeeklyTaskInfos() const { return Record().currentInfoList; }

WeeklyTaskInfo* WeeklyTaskController::GetTaskInfo(int id) {
    const auto cfg = GetWeeklyTaskConfig(id);
    if (!cfg) return nullptr;
    // The key narrows the search, but tasks can share it, so the id decides.
    for (WeeklyTaskInfo* task : TasksOf(TaskKey(cfg->Type(), cfg->TargetItemId()))) {
        if (task->id == id) return task;
    }
    return nullptr;
}

std::string WeeklyTaskController::GetWeeklyTaskDesc(const WeeklyTaskConfig& cfg) const {
    std::string text = LanguageManager::GetLanguageTxt(cfg.d_languageId());
    // The revive text is returned as it stands, without the target number put in.
    if (cfg.Type() == static_cast<int>(WeeklyTaskType::Revive)) return text;
    return eng::CsFormat(text, cfg.TargetNum());
}

bool WeeklyTaskController::IsWeeklyTaskUnlock(const WeeklyTaskConfig& cfg) const {
    return PlayerLevel() >= cfg.UnlockLevel();
}

bool WeeklyTaskController::IsWeeklyTaskUnlock(int id) const {
    const auto cfg = GetWeeklyTaskConfig(id);
    return cfg && IsWeeklyTaskUnlock(*cfg);
}

void WeeklyTaskController::CollectTask(int id) {
    WeeklyTaskInfo* task = GetTaskInfo(id);
    const auto cfg = GetWeeklyTaskConfig(id);
    // The claim mark stops a second call from adding the points again.
    if (task == nullptr || !cfg || task->isCollect) return;
    WeeklyTaskSaveData& record = Record();
    task->isCollect = true;
    // Points beyond the full bar are dropped: 95 plus 10 gives 100.
    record.boxProgress = std::min(record.boxProgress + cfg->RewardQuality(), kMaxBoxProgress);
    record.SaveData();
    PublishRewardBadge();
    GameTrackEvent::TrackEvent("WeeklyTask_rank", {{"WeeklyTask_rank", record.boxProgress}});
}

int WeeklyTaskController::GetBoxProgress() const { return Record().boxProgress; }
bool WeeklyTaskController::IsFillBoxProgress() const { return Record().boxProgress >= kMaxBoxProgress; }

// Finds a stage by its position, counted from 1, and gives the row its threshold is read from,
// while RewardRow finds the rewards by table id. One number is used for both, so the table's ids
// have to run 1, 2, 3 in the order of GetAll.
const GameConfig::Game_WeeklyTaskRewardCfg* WeeklyTaskController::StageRow(int rewardId) const {
    if (rewardId < 1 || rewardId > static_cast<int>(taskRewardList.size())) return nullptr;
    return taskRewardList[static_cast<std::size_t>(rewardId - 1)];
}

const GameConfig::Game_WeeklyTaskRewardCfg* WeeklyTaskController::RewardRow(int rewardId) const {
    auto& table = GameConfig::ConfigData::game_weeklytaskreward;
    return table ? table->GetById(rewardId) : nullptr;
}

// A number outside the table counts as not full, so CollectBoxStage ignores it.
bool WeeklyTaskController::IsBoxStageFill(int rewardId) const {
    const auto* row = StageRow(rewardId);
    return row != nullptr && Record().boxProgress >= row->Progress;
}

bool WeeklyTaskController::IsBoxStageCollect(int rewardId) const { return Contains(Record().boxCollectList, rewardId); }

int WeeklyTaskController::GetBoxStageProgress(int rewardId) const {
    const auto* row = StageRow(rewardId);
    return row ? row->Progress : 0;
}

std::vector<RewardInfo> WeeklyTaskController::GetBoxStageRewardInfos(int rewardId) const {
    const auto* row = RewardRow(rewardId);
    return row ? RowRewards(*row) : std::vector<RewardInfo>{};
}

void WeeklyTaskController::CollectBoxStage(int rewardId) {
    if (!IsBoxStageFill(rewardId) || IsBoxStageCollect(rewardId)) return;
    WeeklyTaskSaveData& record = Record();
    const auto* row = RewardRow(rewardId);
    const std::vector<RewardInfo> rewards = row ? RowRewards(*row) : std::vector<RewardInfo>{};
    const int boxId = row ? row->BoxId : 0;
    {
        // the claim mark and the chest's items reach the disk together
        SaveCommit commit("WeeklyTaskBox");
        record.boxCollectList.push_back(rewardId);
        record.SaveData();
        RewardHelper::OnRewardSaveData(rewards, "WeeklyTask");
        commit.End();
    }
    // Shown after the commit, so the view presents items already in the save. The callback passed
    // along tells listeners to redraw the boxes.
    RewardHelper::OnRewardShowView(rewards, nullptr,
                                   [] { PubSubManager::instance().Publish(Ev::EventID_WeeklyTask_UpdateBoxProgress); },
                                   boxId, "");
    GameTrackEvent::TrackEvent("WeeklyTask_reward", {{"reward_id", boxId}});
    PublishRewardBadge();
}

std::int64_t WeeklyTaskController::GetWeeklyZeroStampEnd() const { return Record().weeklyZeroStampEnd; }

void WeeklyTaskController::ClearRedPoint() {
    Record().progressChanged = false;
    PublishNewTasksBadge();
}

bool WeeklyTaskController::HasTaskReward() const {
    const auto& list = Record().currentInfoList;
    return std::any_of(list.begin(), list.end(),
                       [](const WeeklyTaskInfo& t) { return t.curNum >= t.maxNum && !t.isCollect; });
}

bool WeeklyTaskController::HasBoxReward() const {
    // A table with fewer rows than kBoxStages does no harm, as a stage without a row is not full.
    for (int n = 1; n <= kBoxStages; ++n) {
        if (IsBoxStageFill(n) && !IsBoxStageCollect(n)) return true;
    }
    return false;
}

void WeeklyTaskController::PublishNewTasksBadge() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::WeeklyTask_Btn;
    badge.has = Record().progressChanged;
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

// Computed afresh from the record, so the same call raises the badge when something can be claimed
// and clears it after the last claim.
void WeeklyTaskController::PublishRewardBadge() const {
    RedPoint::Event badge;
    badge.key = RedPoint::Key::WeeklyTask_Btn2;
    badge.has = HasTaskReward() || HasBoxReward();
    PubSubManager::instance().Publish(Ev::RedPoint_Set, badge);
}

// Completes the first unfinished task through SetTask, so other tasks sharing its key move too,
// each up to its own target at most.
void WeeklyTaskController::GM_Test() {
    for (const WeeklyTaskInfo& task : Record().currentInfoList) {
        if (task.isCollect || task.curNum >= task.maxNum) continue;
        const auto cfg = GetWeeklyTaskConfig(task.id);
        if (!cfg) continue;
        SetTask(static_cast<WeeklyTaskType>(cfg->Type()), task.maxNum, cfg->TargetItemId());
        return;
    }
}

void WeeklyTaskController::GM_Reset() {
    // With the end one second ahead, the periodic Update soon finds the week over and starts a new
    // one.
    Record().weeklyZeroStampEnd = EventCalendar::Now() + 1;
    InitData();
}

// The device's shakes count once per two whole seconds.
void WeeklyTaskController::OnShake() {
    const std::int64_t now = EventCalendar::Now();
    // Stamps are whole seconds: after a shake counted at 100, one at 102 is dropped and one at 103
    // counts.
    if (now - shakeTimer <= kShakeSeconds) return;
    shakeTimer = now;
    AddTask(WeeklyTaskType::Shake, 1, 0);
}

void WeeklyTaskController::OnRaceUserComplete(const std::any& payload) {
    const auto* args = std::any_cast<Module::Race::RaceUserCompleteArgs>(&payload);
    if (args == nullptr) return;
    // A better rank also satisfies the lower goals: rank 1 reports all three, rank 2 the first
    // two. The value is set to 1, so further races do not add up.
    if (args->rank <= 3) SetTask(WeeklyTaskType::Race_R3, 1, 0);
    if (args->rank <= 2) SetTask(WeeklyTaskType::Race_R2, 1, 0);
    if (args->rank <= 1) SetTask(WeeklyTaskType::Race_R1, 1, 0);
}

void WeeklyTaskController::OnPassUpgrade(const std::any& payload) {
    if (const int* level = std::any_cast<int>(&payload)) SetTask(WeeklyTaskType::Pass, *level, 0);
}

void WeeklyTaskController::OnItemConsume(const std::any& payload) {
    if (const auto* args = std::any_cast<Module::Race::ItemConsumeArgs>(&payload)) {
        // The item id is part of the key, so only tasks aimed at this very item advance.
        AddTask(WeeklyTaskType::ItemConsume, args->num, args->id);
    }
}

}  // namespace Orvane
