/*
 * Keeps the saved progress of every home in step with the home-building table and turns taps into
 * paid stars, finished steps and rewards. Init loads the record, adds entries for new homes and
 * finishes steps that are already paid. After that CostCoin pays into the home at the scene's
 * centre, and UpgradeOrbuild moves it on a step when the cost is reached. An entry's BuildId is
 * the last finished step, so the open step is BuildId + 1. Stars and progress, or a reward and its
 * mark, change inside one SaveCommit. The scene may be absent, so its uses are guarded.
 */
#include "lobby/build/build_home_controller.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "data/config/config_data.h"
#include "data/config/global_config.h"
#include "data/homebuild/build_progress.h"
#include "data/items/item_controller.h"
#include "data/save/data_save_manager.h"
#include "data/save/save_commit.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "data/startup/system_unlock.h"
#include "engine/core/log.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"
#include "lobby/build/build_home_ports.h"
#include "lobby/build/home_scene_link.h"

namespace Orvane {
namespace {

using GameConfig::BuildStep;
using GameConfig::Game_BuildCfg;
using Quenra::Utils::QuenraLogger;
using Events = GameGlobalEventConfig;
using Track = GameTrackEventConfig;

// The item id that taps are paid with.
constexpr int kStar = 1;
constexpr char kNoNextStep[] = "没有下一级配置";

// Amounts are stored as text under the step number. A missing entry counts as 0, and so does text
// that std::stoi rejects or finds too large, so a damaged record reads as unpaid instead of
// throwing.
int PaidInto(const BuildHomeDataProess& entry, int step) {
    auto it = entry.BuildIdCostMoneyDic.find(std::to_string(step));
    if (it == entry.BuildIdCostMoneyDic.end()) return 0;
    try {
        return std::stoi(it->second);
    } catch (...) {
        return 0;
    }
}

void TrackBuild(int rowId) {
    GameTrackEvent::TrackEvent(Track::Build, TrackProperties{{Track::build_id, rowId}});
}

}  // namespace

BuildHomeController::BuildHomeController() = default;

// Null when there is no table; callers that can run in that state test for it first.
GameConfig::Game_BuildCfgReader* BuildHomeController::Table() const {
    return GameConfig::ConfigData::game_build.get();
}

void BuildHomeController::Init() {
    QuenraLogger::Log("[BuildHomeController][init]");
    // The record must be set before InitData, which reads and changes it through this pointer.
    BuildHomeData = DataSaveManager::instance().GetData<::BuildHomeData>();
    InitData();
    BuildHomeData->ToLog("家装数据");
}

// Returns before the saved lists are touched when the table is missing or has no normal home.
// Otherwise the order matters: entries are reconciled first, since the choice of current home and
// the finishing of paid steps both walk the lists it fills.
void BuildHomeController::InitData() {
    auto* table = Table();
    if (table == nullptr) {
        enabled_ = false;
        QuenraLogger::LogError("BuildHomeController", "no home-building table: home building is off for this run");
        return;
    }
    table->InitStruct();
    table->UpdateTimeLimitCfgData();
    const auto* normal = table->GetBuildMaxDic(BuildType::Normal);
    // an empty or unreadable table must never cost the player their homes
    enabled_ = normal != nullptr && !normal->Empty();
    if (!enabled_) {
        QuenraLogger::LogError("BuildHomeController", "the home-building table has no normal home: home building is off for this run");
        return;
    }
    for (BuildType type : {BuildType::Normal, BuildType::TimeLimit}) Reconcile(type);
    // a saved kind without homes shows the normal ones
    if (GetCurrentProssGroup() == nullptr && CurBuildHomeType() != BuildType::Normal) {
        QuenraLogger::LogWarning("BuildHomeController", "no home of the saved kind: back to the normal homes");
        BuildHomeData->CurBuildType = static_cast<int>(BuildType::Normal);
    }
    FinishCoveredSteps();
    UpdateTimeLimitDataList();
}

// Appends an empty entry for each group of the table that has none and leaves existing entries as
// they are, so a second run adds nothing.
void BuildHomeController::Reconcile(BuildType type) {
    const auto* map = Table()->GetBuildMaxDic(type);
    if (map == nullptr) return;
    auto& list = GetBuildHomeDataProgress(type);
    for (const auto& [group, last] : map->Entries()) {
        (void)last;
        // A time-limited home gets a saved entry only if the player has it.
        if (type == BuildType::TimeLimit && !IsHaveTimeLimtBuild(group)) continue;
        if (GetProgressByGroup(group, type) != nullptr) continue;
        BuildHomeDataProess entry;
        entry.Group = group;
        // Appending can move the whole vector, so pointers got earlier from GetProgressByGroup or
        // GetCurrentProssGroup must not be kept across this call.
        list.push_back(entry);
    }
    // entries of groups the table no longer lists are kept: a content update may bring them back
    for (const BuildHomeDataProess& entry : list) {
        if (map->Contains(entry.Group)) continue;
        // Limits the warning to one for each group number in a run.
        if (std::find(orphanGroupsLogged_.begin(), orphanGroupsLogged_.end(), entry.Group) != orphanGroupsLogged_.end())
            continue;
        orphanGroupsLogged_.push_back(entry.Group);
        QuenraLogger::LogWarning("BuildHomeController", fmt::format("home {0} has no rows in the table: kept, not shown", entry.Group));
    }
}

bool BuildHomeController::IsInTable(int group, BuildType type) const {
    const auto* map = Table() ? Table()->GetBuildMaxDic(type) : nullptr;
    return map != nullptr && map->Contains(group);
}

// Walks each kind from the front and stops at the first home that stays unfinished, so payment
// recorded for a later home waits until its turn comes.
void BuildHomeController::FinishCoveredSteps() {
    for (BuildType type : {BuildType::Normal, BuildType::TimeLimit}) {
        // in list order, so a home finished here lets the next one be looked at
        for (auto& entry : GetBuildHomeDataProgress(type)) {
            if (!IsInTable(entry.Group, type) || entry.isComplete == 1) continue;
            if (!IsUnlockAt(&entry, type)) break;
            // FinishCovered changes the entry without saving it, so its callers save when it
            // returns true.
            if (FinishCovered(entry, type)) BuildHomeData->SaveData();
            if (entry.isComplete != 1) break;
        }
    }
}

// Stops at a missing row, at a step not fully paid, or when the home is complete. With BuildId 2
// and 10 stars recorded for step 3, which costs 10, it moves to BuildId 3 and then looks at step
// 4. A step that costs 0 is finished at once.
bool BuildHomeController::FinishCovered(BuildHomeDataProess& entry, BuildType type) {
    bool finished = false;
    while (entry.isComplete != 1) {
        const Game_BuildCfg* row = Table()->GetConfigByStep({entry.Group, entry.BuildId + 1}, type);
        if (row == nullptr) break;
        // The running amount and the amount stored for the step can differ, and the larger one
        // counts. With CostMoney 0 and "10" stored for a step costing 10, the step is covered.
        const int paid = std::max(entry.CostMoney, PaidInto(entry, entry.BuildId + 1));
        if (paid < row->enableCost) break;
        QuenraLogger::Log("BuildHomeController",
                          fmt::format("step {0} of home {1} is paid already: finished without charge", row->buildId, entry.Group));
        // Records exactly the cost, even when more was paid. CostMoney then restarts at 0, so a
        // surplus is not carried into the next step.
        entry.BuildIdCostMoneyDic[std::to_string(row->buildId)] = std::to_string(row->enableCost);
        const int last = Table()->GetMaxLevelByGroup(entry.Group, type);
        entry.BuildId += 1;
        entry.CostMoney = 0;
        if (entry.BuildId >= last) entry.isComplete = 1;
        finished = true;
    }
    return finished;
}

bool BuildHomeController::LoadFinish() const {
    // A scene alone is not enough: its centre slot must also show a home.
    return scene_ != nullptr && scene_->CurrentEntry() != nullptr;
}

void BuildHomeController::CloseHome() {
    if (scene_) scene_->Close();
}

void BuildHomeController::SetBuildHomeCmaeraSize(float size) {
    if (scene_) scene_->SetCameraSize(size);
}

void BuildHomeController::OnclickLast() {
    if (scene_) scene_->OnclickLast();
}

void BuildHomeController::OnclickNext() {
    if (scene_) scene_->OnclickNext();
}

bool BuildHomeController::CheckLast() const {
    return scene_ && scene_->CheckLast();
}

bool BuildHomeController::CheckNext() const {
    return scene_ && scene_->CheckNext();
}

void BuildHomeController::JumpByGroup(int group, BuildType buildType) {
    if (scene_) scene_->JumpByGroup(group, buildType);
}

void BuildHomeController::JumpCurrentProssGroup() {
    if (BuildHomeDataProess* current = GetCurrentProssGroup()) JumpByGroup(current->Group, CurBuildHomeType());
}

GameConfig::BuildType BuildHomeController::CurBuildHomeType() const {
    return BuildHomeData ? static_cast<BuildType>(BuildHomeData->CurBuildType) : BuildType::Normal;
}

// Needs the record loaded. Any value other than the two known kinds is logged and gets the normal
// list. The reference is to the saved list itself, so changes through it change the record.
std::vector<BuildHomeDataProess>& BuildHomeController::GetBuildHomeDataProgress(BuildType type) {
    if (type == BuildType::TimeLimit) return BuildHomeData->_buildTimeLimitHomeDataProesses;
    if (type != BuildType::Normal) QuenraLogger::Log("无匹配类型");
    return BuildHomeData->_buildHomeDataProesses;
}

// The pointer leads into the saved vector and holds only until that list grows or shrinks.
BuildHomeDataProess* BuildHomeController::GetProgressByGroup(int group, BuildType type) {
    if (BuildHomeData == nullptr) return nullptr;
    for (auto& entry : GetBuildHomeDataProgress(type))
        if (entry.Group == group) return &entry;
    return nullptr;
}

BuildHomeDataProess* BuildHomeController::GetCurrentProssGroup() {
    if (BuildHomeData == nullptr) return nullptr;
    const BuildType type = CurBuildHomeType();
    BuildHomeDataProess* last = nullptr;
    for (auto& entry : GetBuildHomeDataProgress(type)) {
        if (!IsInTable(entry.Group, type)) continue;
        if (entry.isComplete != 1) return &entry;
        last = &entry;
    }
    // Reached only when no listed home is unfinished; last stays null if the table holds none of
    // them.
    return last;
}

// A home is open when every listed home before it is complete. With home 1 complete and home 2
// unfinished, 2 is open and 3 is not. Entries are compared by address, so pass a pointer into the
// list and not a copy. Null counts as open, which makes a group without an entry open in
// IsUnlockByGroup.
bool BuildHomeController::IsUnlockAt(const BuildHomeDataProess* entry, BuildType type) {
    if (entry == nullptr) return true;
    for (const auto& before : GetBuildHomeDataProgress(type)) {
        if (&before == entry) return true;
        // a home the table no longer lists holds nobody back
        if (IsInTable(before.Group, type) && before.isComplete != 1) return false;
    }
    return true;  // not in the list
}

bool BuildHomeController::IsUnlockByGroup(int group, BuildType type) {
    return IsUnlockAt(GetProgressByGroup(group, type), type);
}

// Looks at both kinds, whichever one is being shown.
bool BuildHomeController::HasReward() const {
    if (BuildHomeData == nullptr) return false;
    for (const auto* list : {&BuildHomeData->_buildHomeDataProesses, &BuildHomeData->_buildTimeLimitHomeDataProesses})
        for (const auto& entry : *list)
            if (entry.isComplete == 1 && entry.isGetReward == 0) return true;
    return false;
}

// Returns -1 when there is no progress to show: no record, building off, or no unfinished home
// below full progress.
float BuildHomeController::GetLastGroupProgress() {
    if (BuildHomeData == nullptr || !enabled_) return -1.0f;
    const BuildType type = CurBuildHomeType();
    for (const auto& entry : GetBuildHomeDataProgress(type)) {
        if (entry.isComplete == 1 || !IsInTable(entry.Group, type)) continue;
        const float p = GetProgress(entry, type);
        if (p < 1.0f) return p;
    }
    return -1.0f;
}

int BuildHomeController::GetCompleteBuildCnt() const {
    if (BuildHomeData == nullptr) return 0;
    int count = 0;
    for (const auto* list : {&BuildHomeData->_buildHomeDataProesses, &BuildHomeData->_buildTimeLimitHomeDataProesses})
        for (const auto& entry : *list) count += entry.isComplete == 1 ? 1 : 0;
    return count;
}

bool BuildHomeController::IsFirstNormalBuildFinish() const {
    if (BuildHomeData == nullptr) return false;
    for (const auto& entry : BuildHomeData->_buildHomeDataProesses)
        if (entry.Group == 1 && entry.isComplete == 1) return true;
    return false;
}

// The reward sits on the row of the home's highest step. The result is null when the table or that
// row is missing, and callers must test it.
Game_BuildCfg* BuildHomeController::GetRewardCfgByGroup(int group, BuildType type) {
    if (Table() == nullptr) return nullptr;
    return Table()->GetConfigByStep({group, Table()->GetMaxLevelByGroup(group, type)}, type);
}

void BuildHomeController::ChangeCurBuildType(BuildType type) {
    // The kind is set and saved before the event goes out, so subscribers that ask for the current
    // kind get the new one.
    BuildHomeData->CurBuildType = static_cast<int>(type);
    BuildHomeData->SaveData();
    PubSubManager::instance().Publish(Events::EventID_Home_ChangeBuildType);
    QuenraLogger::Log(fmt::format("BuildType: {0}", static_cast<int>(type)));
}

// This is the home the player is looking at, which can differ from the first unfinished one that
// GetCurrentProssGroup returns. It is null while there is no scene.
BuildHomeDataProess* BuildHomeController::CurrentEntry() const {
    return scene_ ? scene_->CurrentEntry() : nullptr;
}

Game_BuildCfg* BuildHomeController::GetCurrentHomeCfg() {
    const BuildHomeDataProess* entry = CurrentEntry();
    if (entry == nullptr || Table() == nullptr) return nullptr;
    return Table()->GetConfigByStep({entry->Group, entry->BuildId}, CurBuildHomeType());
}

Game_BuildCfg* BuildHomeController::GetCrueentRewardCfg() {
    const BuildHomeDataProess* entry = CurrentEntry();
    return entry ? GetRewardCfgByGroup(entry->Group, CurBuildHomeType()) : nullptr;
}

float BuildHomeController::GetCurrentHomeProgress() {
    const BuildHomeDataProess* entry = CurrentEntry();
    return entry ? GetProgress(*entry, CurBuildHomeType()) : 0.0f;
}

// Gives the full price of the open step, whatever has been paid already. For a step costing 10
// with 4 paid this returns 10, while GetCurrentHomeUpgradNeedCost returns 6.
int BuildHomeController::GetCurrentHomeTotalUpgradNeedCost() {
    const BuildHomeDataProess* entry = CurrentEntry();
    const Game_BuildCfg* row =
        entry && Table() ? Table()->GetConfigByStep({entry->Group, entry->BuildId + 1}, CurBuildHomeType()) : nullptr;
    if (row == nullptr) {
        eng::log::Info(kNoNextStep);
        return 0;
    }
    return row->enableCost;
}

int BuildHomeController::GetCurrentHomeUpgradNeedCost() {
    const BuildHomeDataProess* entry = CurrentEntry();
    const Game_BuildCfg* row =
        entry && Table() ? Table()->GetConfigByStep({entry->Group, entry->BuildId + 1}, CurBuildHomeType()) : nullptr;
    if (row == nullptr) return 0;
    // a step its payment covers is finished at the next tap without charge: nothing is due
    return std::max(row->enableCost - entry->CostMoney, 0);
}

bool BuildHomeController::IsCurHomeCanUpgrad(BuildHomeDataProess* entry) {
    if (entry == nullptr || Table() == nullptr) return false;
    const Game_BuildCfg* row = Table()->GetConfigByStep({entry->Group, entry->BuildId + 1}, CurBuildHomeType());
    const int cost = row ? row->enableCost : 0;
    return ItemController::instance().GetItemCount(kStar) >= cost && entry->isComplete == 0;
}

// Asks only whether the home has steps left and is open; the number of stars held plays no part.
bool BuildHomeController::IsCanUpgrade() {
    BuildHomeDataProess* entry = CurrentEntry();
    if (entry == nullptr || Table() == nullptr) return false;
    const BuildType type = CurBuildHomeType();
    if (entry->BuildId >= Table()->GetMaxLevelByGroup(entry->Group, type) || entry->isComplete == 1) return false;
    return IsUnlockAt(entry, type);
}

// For an unfinished home, both the amount stored for its last step and BuildId must have reached
// that step. Either one alone is not enough.
bool BuildHomeController::IsFullyPaid(const Game_BuildCfg* last, BuildType type) {
    if (last == nullptr) return false;
    const BuildHomeDataProess* entry = GetProgressByGroup(last->group, type);
    if (entry == nullptr) return false;
    // a finished home counts whatever its paid amounts say (a step finished without charge)
    if (entry->isComplete == 1) return true;
    auto it = entry->BuildIdCostMoneyDic.find(std::to_string(last->buildId));
    if (it == entry->BuildIdCostMoneyDic.end()) return false;
    return PaidInto(*entry, last->buildId) >= last->enableCost && entry->BuildId >= last->buildId;
}

bool BuildHomeController::IsUpgradeAll() {
    if (Table() == nullptr) return false;
    const BuildType type = CurBuildHomeType();
    // Judged by the last row of the current kind alone, not home by home.
    return IsFullyPaid(Table()->GetLastBuildByType(type), type);
}

bool BuildHomeController::IsUpgradeMax(int group) {
    const BuildType type = CurBuildHomeType();
    return IsFullyPaid(GetRewardCfgByGroup(group, type), type);
}

eng::Transform* BuildHomeController::GetOnUpgradeBildHomeArea() {
    BuildHomeDataProess* entry = CurrentEntry();
    if (entry == nullptr || scene_ == nullptr || Table() == nullptr) return nullptr;
    const Game_BuildCfg* row = Table()->GetConfigByStep({entry->Group, entry->BuildId + 1}, CurBuildHomeType());
    return row != nullptr ? scene_->AreaPoint(row->ParentName) : nullptr;
}

// The callback runs exactly once on every path. Its arguments are step finished, home finished and
// the step concerned.
void BuildHomeController::CostCoin(const CostCallback& callBack, float /*delaytime*/) {
    BuildHomeDataProess* entry = CurrentEntry();
    const BuildType type = CurBuildHomeType();
    if (entry == nullptr || Table() == nullptr) {
        eng::log::Info(kNoNextStep);
        if (callBack) callBack(false, false, 0);
        return;
    }
    // a step its payment already covers is finished first, and takes no star
    if (FinishCovered(*entry, type)) {
        BuildHomeData->SaveData();
        // The covered steps completed the home, so the tap ends here with no star taken.
        if (entry->isComplete == 1) {
            if (scene_ && scene_->HasNextHome()) scene_->WakeNextHome();
            PubSubManager::instance().Publish(Events::EventId_Home_Build, entry->Group);
            if (callBack) callBack(true, true, entry->BuildId);
            return;
        }
        // The home still has steps to go, so the same tap carries on and pays into the next one.
        if (scene_) scene_->UpdateProgress(entry->BuildId);
    }
    // Worked out only now, because finishing covered steps may have moved BuildId.
    const int step = entry->BuildId + 1;
    const Game_BuildCfg* row = Table()->GetConfigByStep({entry->Group, step}, type);
    if (row == nullptr) {
        eng::log::Info(kNoNextStep);
        if (callBack) callBack(false, false, step);
        return;
    }
    if (scene_) scene_->TriggerBounce(step);
    // The setting is the percentage of a step paid by one tap, in whole numbers. At 30, 100 / 30
    // gives 3, so a step costing 50 takes 16 a tap. A setting below 1 counts as 1, and a cheap
    // step still takes at least one star.
    const int perTap = std::max(row->enableCost / (100 / std::max(GlobalConfig::BuildHomePrescent(), 1)), 1);
    const int held = ItemController::instance().GetItemCount(kStar);
    // Capped by what the step still needs and by the stars held. In the example of 50 at 16 a tap,
    // three taps pay 48 and the fourth pays the remaining 2.
    const int pay = std::min({perTap, row->enableCost - entry->CostMoney, held});
    if (scene_) {
        if (scene_->HasArea(row->ParentName))
            scene_->PlayCoinFlight(row->ParentName);
        else
            QuenraLogger::LogWarning(row->ParentName + "没有对应的buildObjAndTXs！！！！ 检查检查！！！！");
    }
    // In an unfinished home the open step still needs something here, since covered steps were
    // finished above, so this means that no stars are held.
    if (pay <= 0) {
        eng::log::Info("没有足够的星星或达到最大消耗量");
        if (callBack) callBack(false, false, step);
        return;
    }
    bool stepFinished = false;
    {
        // the stars and what they paid for are written together, or neither is
        SaveCommit commit("BuildHomeTap");
        // The entry is changed only after the stars are taken, so a refusal leaves the progress as
        // it was.
        if (!ItemController::instance().UseItem(kStar, pay, "")) {
            commit.End();
            if (callBack) callBack(false, false, step);
            return;
        }
        // The same total is kept twice: CostMoney restarts with each step, while the amount under
        // the step number stays as the record of what was paid.
        entry->CostMoney += pay;
        entry->BuildIdCostMoneyDic[std::to_string(step)] = std::to_string(entry->CostMoney);
        stepFinished = entry->CostMoney >= row->enableCost;
        // Either branch saves the record before the commit ends; UpgradeOrbuild does so itself.
        if (stepFinished) {
            TrackBuild(row->id);
            UpgradeOrbuild(*entry, type);
        } else {
            BuildHomeData->SaveData();
        }
        commit.End();
    }
    // Published after the commit has ended, so subscribers run outside it.
    if (stepFinished) PubSubManager::instance().Publish(Events::EventId_Home_Build, entry->Group);
    if (scene_) scene_->UpdateProgress(step);
    const bool homeFinished = entry->BuildId == Table()->GetMaxLevelByGroup(entry->Group, type);
    if (homeFinished && stepFinished) {
        // Step 0 of the following group number is tracked as the start of the next home: finishing
        // home 3 looks up home 4. Nothing is tracked when that row does not exist.
        if (const Game_BuildCfg* next = Table()->GetConfigByStep({entry->Group + 1, 0}, type)) TrackBuild(next->id);
    }
    if (callBack) callBack(stepFinished, homeFinished, step);
}

// Called inside the tap's commit. The entry reference stays valid through FinishCoveredSteps,
// which changes entries in place and adds none.
void BuildHomeController::UpgradeOrbuild(BuildHomeDataProess& entry, BuildType type) {
    entry.BuildId += 1;
    entry.CostMoney = 0;
    if (entry.BuildId >= Table()->GetMaxLevelByGroup(entry.Group, type)) {
        // Must be set before FinishCoveredSteps runs, as the next home counts as locked until this
        // one is complete.
        entry.isComplete = 1;
        if (scene_ && scene_->HasNextHome()) scene_->WakeNextHome();
        // the next home may start with steps its payment covers
        FinishCoveredSteps();
    }
    BuildHomeData->SaveData();
}

void BuildHomeController::GetReward(int group, BuildType type, std::function<void()> cb) {
    const Game_BuildCfg* row = GetRewardCfgByGroup(group, type);
    BuildHomeDataProess* entry = GetProgressByGroup(group, type);
    if (entry == nullptr || entry->isComplete != 1 || entry->isGetReward == 1) {
        QuenraLogger::LogWarning("BuildHomeController",
                                 fmt::format("reward of home {0} refused: not finished or already granted", group));
        if (cb) cb();
        return;
    }
    // A home without a reward row runs the callback and publishes no event.
    if (row == nullptr || !row->IsHasReward()) {
        if (cb) cb();
        return;
    }
    std::vector<RewardInfo> rewards;
    // Ids and amounts are paired by position up to the shorter list, so three ids with two amounts
    // give two rewards.
    for (std::size_t i = 0; i < row->rewardsID.size() && i < row->rewardsNumber.size(); ++i)
        rewards.push_back({row->rewardsID[i], row->rewardsNumber[i], 0});
    // Marked before anything is granted, so a second request for the same home made from the
    // callback is refused.
    entry->isGetReward = 1;
    {
        // the mark and the items are written together
        SaveCommit commit("BuildHomeReward");
        BuildHomeData->SaveData();
        // The caller's callback runs before the event, so subscribers see whatever it changed.
        LobbyPorts::Get<HomeRewardGrant>().OnReward(rewards, 1, "HomeBuild", [cb = std::move(cb)] {
            if (cb) cb();
            PubSubManager::instance().Publish(Events::EventId_Home_GetReward);
        });
        commit.End();
    }
}

// GetReward also runs its callback when it refuses or finds no reward, so the scene moves on in
// those cases too.
void BuildHomeController::GetCurReward(int group) {
    GetReward(group, CurBuildHomeType(), [this] {
        OnclickNext();
        ShowOrHideRedPoint();
    });
}

void BuildHomeController::ShowOrHideRedPoint() {
    if (scene_ == nullptr || CurrentEntry() == nullptr) return;
    if (IsUpgradeAll()) {
        scene_->ShowRedPoint(false);
        return;
    }
    // One star is enough for the red point, because a tap pays whatever is held when that is less
    // than its usual amount.
    const bool show = IsUnlockByGroup(CurrentEntry()->Group, CurBuildHomeType()) &&
                      ItemController::instance().GetItemCount(kStar) >= 1 &&
                      SystemUnlock::IsSystemUnlock(SystemUnlockType::Build);
    scene_->ShowRedPoint(show);
}

// Adds the items straight to the player's stock and runs onClose before returning, so the caller's
// follow-up happens within the same call.
void HomeRewardGrant::OnReward(const std::vector<RewardInfo>& rewards, int /*boxId*/, const std::string& scene,
                               std::function<void()> onClose) {
    for (const RewardInfo& reward : rewards) ItemController::instance().AddItem(reward.id, reward.count, scene);
    if (onClose) onClose();
}

}  // namespace Orvane
