#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/config/shop_rows.h"
#include "data/config/table_reader.h"

namespace GameConfig {

// One build step of a home: the key of the step maps.
struct BuildStep {
    int Group = 0;
    int BuildID = 0;
    friend bool operator==(const BuildStep&, const BuildStep&) = default;
};

struct BuildStepHash {
    std::size_t operator()(const BuildStep& s) const {
        return std::hash<long long>()((static_cast<long long>(s.Group) << 32) ^
                                      static_cast<unsigned>(s.BuildID));
    }
};

// Group number to last step number, remembering the order in which groups were first added:
// that order is the order of the homes.
class BuildMaxMap {
public:
    void Set(int group, int lastStep);
    bool Contains(int group) const { return index_.count(group) != 0; }
    // Null for a group the map does not hold.
    const int* Get(int group) const;
    const std::vector<std::pair<int, int>>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    void Clear();

private:
    std::vector<std::pair<int, int>> entries_;
    std::unordered_map<int, std::size_t> index_;
};

using BuildStepMap = std::unordered_map<BuildStep, Game_BuildCfg*, BuildStepHash>;

// The home-building table, indexed by (group, step) for normal homes and, in unlocking
// order, for the time-limited homes the player has unlocked.
class Game_BuildCfgReader : public TConfig<Game_BuildCfg> {
    GAME_CONFIG_READER_BODY(Game_BuildCfg, game_build)

public:
    // Where the unlocking order of time-limited homes comes from: the home-building save
    // record, which this module cannot see. Installed at start-up by the module that ties
    // the two together; until then no time-limited home is unlocked.
    using UnlockSeqSource = std::function<std::vector<int>()>;
    static void SetTimeLimitUnlockSeqSource(UnlockSeqSource source);

    std::vector<Game_BuildCfg*> buildCfgs;
    BuildStepMap bildStepDic;
    BuildMaxMap bildMaxDic;
    BuildStepMap bildTimeLimitStepDic;
    BuildMaxMap bildTimeLimitMaxDic;

    void InitStruct();
    void UpdateTimeLimitCfgData();
    Game_BuildCfg* GetConfigByStep(BuildStep step, BuildType type);
    int GetMaxLevelByGroup(int Group, BuildType type);
    // Null for a type other than Normal and TimeLimit, and for Normal before InitStruct.
    const BuildMaxMap* GetBuildMaxDic(BuildType type);
    static int GetPointGroupByType(const BuildMaxMap& maxDic, int currentGroup, bool isNext);
    Game_BuildCfg* GetNextGroupConfig(int currentGroup, BuildType type);
    Game_BuildCfg* GetPreviousGroupConfig(int currentGroup, BuildType type);
    // -1 / null while the type's map holds no group.
    int GetMaxGroudByType(BuildType type);
    int GetFirstBuildByType(BuildType type);
    Game_BuildCfg* GetLastBuildByType(BuildType type);

private:
    Game_BuildCfg* GroupStepZero(int currentGroup, BuildType type, bool isNext);

    bool isInit_ = false;
};

}  // namespace GameConfig
