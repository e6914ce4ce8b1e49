#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/config/progress_event_rows.h"
#include "data/config/weekly_task_ports.h"
#include "data/save/progress_event_records.h"
#include "engine/core/object.h"
#include "events/progress/weekly/weekly_task_config.h"
#include "framework/core/reward_info.h"
#include "framework/core/singleton.h"

namespace Orvane {

// One group of tasks a week, fed by task type and item id from all over the game; a claimed
// task adds its points to a 100-point box bar whose three stages pay chest rewards.
//
// Stages that were full but unclaimed when the week ends are paid at the reset and shown at
// the next lobby visit, rather than lost.
class WeeklyTaskController : public Singleton<WeeklyTaskController>, public eng::Object {
public:
    static constexpr const char* TAG = "WeeklyTask";
    static constexpr int kMaxBoxProgress = 100;
    static constexpr int kBoxStages = 3;

    WeeklyTaskController();
    ~WeeklyTaskController() override;

    void Init();
    // The lobby's refresh: the pass tasks follow the pass level; stages paid at the last week's
    // end are shown.
    void UpdateData();

    void AddTask(WeeklyTaskType type, int num, int itemId);
    void SetTask(WeeklyTaskType type, int num, int itemId);

    const std::vector<WeeklyTaskInfo>& GetWeeklyTaskInfos() const;
    std::optional<WeeklyTaskConfig> GetWeeklyTaskConfig(int id) const;
    WeeklyTaskInfo* GetTaskInfo(int id);
    std::string GetWeeklyTaskDesc(const WeeklyTaskConfig& cfg) const;
    bool IsWeeklyTaskUnlock(const WeeklyTaskConfig& cfg) const;
    bool IsWeeklyTaskUnlock(int id) const;
    void CollectTask(int id);

    int GetBoxProgress() const;
    int GetMaxBoxProgress() const { return kMaxBoxProgress; }
    bool IsFillBoxProgress() const;
    bool IsBoxStageFill(int rewardId) const;
    bool IsBoxStageCollect(int rewardId) const;
    int GetBoxStageProgress(int rewardId) const;
    std::vector<RewardInfo> GetBoxStageRewardInfos(int rewardId) const;
    void CollectBoxStage(int rewardId);

    std::int64_t GetWeeklyZeroStampEnd() const;
    void ClearRedPoint();
    bool HasTaskReward() const;
    bool HasBoxReward() const;

    void GM_Test();
    void GM_Reset();

    static std::string TaskKey(int type, int itemId);

private:
    WeeklyTaskSaveData& Record() const;
    void InitData();
    void ResetWeeklyTask();
    void ResetDailyTask();
    int DrawGroup(int groups) const;
    void PayFullStages();
    void ShowPaidStages();
    void Update();
    void PublishNewTasksBadge() const;
    void PublishRewardBadge() const;
    const GameConfig::Game_WeeklyTaskRewardCfg* StageRow(int rewardId) const;
    const GameConfig::Game_WeeklyTaskRewardCfg* RewardRow(int rewardId) const;
    std::vector<WeeklyTaskConfig> TaskRows() const;
    std::vector<WeeklyTaskInfo*> TasksOf(const std::string& key);

    void OnShake();
    void OnRaceUserComplete(const std::any& payload);
    void OnPassUpgrade(const std::any& payload);
    void OnItemConsume(const std::any& payload);

    mutable WeeklyTaskSaveData* saveData = nullptr;
    std::vector<const GameConfig::Game_WeeklyTaskRewardCfg*> taskRewardList;
    // task key to the positions of the week's tasks with that key, in list order
    std::map<std::string, std::vector<std::size_t>> cacheWeeklyTaskInfoDic;
    std::int64_t shakeTimer = 0;
};

}  // namespace Orvane
