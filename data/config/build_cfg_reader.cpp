#include "data/config/build_cfg_reader.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/teardown.h"
#include "framework/core/quenra_logger.h"

using Quenra::Utils::QuenraLogger;

namespace GameConfig {
namespace {

Game_BuildCfgReader::UnlockSeqSource& Source() {
    static Game_BuildCfgReader::UnlockSeqSource source;
    return source;
}

bool IsKnown(BuildType type) {
    return type == BuildType::Normal || type == BuildType::TimeLimit;
}

void AddStep(BuildStepMap& steps, BuildMaxMap& max, Game_BuildCfg* row, int group) {
    if (!steps.emplace(BuildStep{group, row->buildId}, row).second) {
        eng::log::Error(
            fmt::format("Game_BuildCfg.json 重复的建造步骤 group:{0} buildId:{1}", group, row->buildId));
        return;
    }
    max.Set(group, row->buildId);
}

}  // namespace

void BuildMaxMap::Set(int group, int lastStep) {
    if (auto it = index_.find(group); it != index_.end()) {
        entries_[it->second].second = lastStep;
        return;
    }
    index_.emplace(group, entries_.size());
    entries_.emplace_back(group, lastStep);
}

const int* BuildMaxMap::Get(int group) const {
    auto it = index_.find(group);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void BuildMaxMap::Clear() {
    entries_.clear();
    index_.clear();
}

void Game_BuildCfgReader::SetTimeLimitUnlockSeqSource(UnlockSeqSource source) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        eng::teardown::Register([] {
            Source() = nullptr;
            registered = false;
        });
    }
    Source() = std::move(source);
}

void Game_BuildCfgReader::InitStruct() {
    if (isInit_) return;
    buildCfgs = GetAll();
    isInit_ = true;
    bildStepDic.clear();
    bildMaxDic.Clear();
    for (Game_BuildCfg& row : game_build) {
        if (row.buildType != static_cast<int>(BuildType::Normal)) continue;
        AddStep(bildStepDic, bildMaxDic, &row, row.group);
    }
}

void Game_BuildCfgReader::UpdateTimeLimitCfgData() {
    bildTimeLimitStepDic.clear();
    bildTimeLimitMaxDic.Clear();
    const std::vector<int> unlocked = Source() ? Source()() : std::vector<int>{};
    for (const int group : unlocked) {
        if (bildTimeLimitMaxDic.Contains(group)) {
            eng::log::Error(fmt::format("限时家园重复解锁:{0}", group));
            continue;
        }
        // buildCfgs is already in ascending id order
        for (Game_BuildCfg* row : buildCfgs) {
            if (row->group == group) AddStep(bildTimeLimitStepDic, bildTimeLimitMaxDic, row, group);
        }
    }
}

Game_BuildCfg* Game_BuildCfgReader::GetConfigByStep(BuildStep step, BuildType type) {
    InitStruct();
    if (!IsKnown(type)) {
        QuenraLogger::LogError("出错！");
        return nullptr;
    }
    const BuildStepMap& steps = type == BuildType::Normal ? bildStepDic : bildTimeLimitStepDic;
    auto it = steps.find(step);
    return it == steps.end() ? nullptr : it->second;
}

int Game_BuildCfgReader::GetMaxLevelByGroup(int Group, BuildType type) {
    InitStruct();
    if (!IsKnown(type)) {
        QuenraLogger::LogError(fmt::format("未知的建筑类型：{0}", static_cast<int>(type)));
        return 1;
    }
    const int* last = (type == BuildType::Normal ? bildMaxDic : bildTimeLimitMaxDic).Get(Group);
    return last ? *last : 1;
}

const BuildMaxMap* Game_BuildCfgReader::GetBuildMaxDic(BuildType type) {
    if (!IsKnown(type)) {
        QuenraLogger::LogError("出错！");
        return nullptr;
    }
    if (type == BuildType::Normal) return isInit_ ? &bildMaxDic : nullptr;
    return &bildTimeLimitMaxDic;
}

int Game_BuildCfgReader::GetPointGroupByType(const BuildMaxMap& maxDic, int currentGroup, bool isNext) {
    const auto& entries = maxDic.Entries();
    const int n = static_cast<int>(entries.size());
    int i = -1;
    for (int k = 0; k < n; ++k) {
        if (entries[k].first == currentGroup) {
            i = k;
            break;
        }
    }
    if (isNext) return i < n - 1 ? entries[i + 1].first : -1;
    return i >= 1 ? entries[i - 1].first : -1;
}

Game_BuildCfg* Game_BuildCfgReader::GroupStepZero(int currentGroup, BuildType type, bool isNext) {
    InitStruct();
    const BuildMaxMap* map = GetBuildMaxDic(type);
    if (map == nullptr) return nullptr;
    int group = 0;
    if (type == BuildType::TimeLimit) {
        group = GetPointGroupByType(*map, currentGroup, isNext);
    } else {
        // a group number read from the table may sit at the edge of int: nothing lies beyond
        const int limit = isNext ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        if (currentGroup == limit) return nullptr;
        group = currentGroup + (isNext ? 1 : -1);
    }
    if (!map->Contains(group)) return nullptr;
    return GetConfigByStep(BuildStep{group, 0}, type);
}

Game_BuildCfg* Game_BuildCfgReader::GetNextGroupConfig(int currentGroup, BuildType type) {
    return GroupStepZero(currentGroup, type, true);
}

Game_BuildCfg* Game_BuildCfgReader::GetPreviousGroupConfig(int currentGroup, BuildType type) {
    return GroupStepZero(currentGroup, type, false);
}

int Game_BuildCfgReader::GetMaxGroudByType(BuildType type) {
    const BuildMaxMap* map = GetBuildMaxDic(type);
    return map == nullptr || map->Empty() ? -1 : map->Entries().back().first;
}

int Game_BuildCfgReader::GetFirstBuildByType(BuildType type) {
    const BuildMaxMap* map = GetBuildMaxDic(type);
    return map == nullptr || map->Empty() ? -1 : map->Entries().front().first;
}

Game_BuildCfg* Game_BuildCfgReader::GetLastBuildByType(BuildType type) {
    const BuildMaxMap* map = GetBuildMaxDic(type);
    if (map == nullptr || map->Empty()) return nullptr;
    const auto& [group, last] = map->Entries().back();
    return GetConfigByStep(BuildStep{group, last}, type);
}

}  // namespace GameConfig
