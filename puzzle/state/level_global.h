#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/state/match_types.h"

namespace Orvane {

// One layer of a multi-layer level.
class ScaleSetting {
public:
    float defaultScale = 1.0f;
    std::vector<int> settingList;  // item row ids of the layer still on the model
};

// The record of the level in play, read by the objects, pages and bookkeeping
// without a reference to the driver. Lists given to InitLevel are shared, not
// copied: the driver keeps changing them and readers see it.
class LevelGlobal {
public:
    static constexpr const char* TAG = "Level";

    static int& Level();
    static std::vector<MatchColorType>& MatchColorList();
    static std::vector<MatchColorType>& MatchColorTypeList();
    static int CurrentNailNum();
    static int MaxNailNum();
    static std::map<MatchColorType, int>& CurrentNailNumDic();
    static int CurrentMatchObjNum();
    static int MaxMatchObjNum();
    static std::vector<ScaleSetting>& ScaleSettingList();
    static std::map<MatchColorType, std::vector<MatchShapeType>>& MatchSlotDic();
    static bool& IsPropUseing();
    static std::map<int, int>& ItemUseDic();
    static int RemainNailNum();

    static void InitLevel(int levelId, std::shared_ptr<std::vector<MatchColorType>> matchColorList,
                          std::shared_ptr<std::vector<MatchColorType>> matchColorTypeList);
    static void InitScale(std::vector<ScaleSetting> scaleSettingList);
    static void InitNail(int maxNailNum, int maxMatchObjNum, const std::vector<MatchColorType>& matchColorList);
    static void AddCurrentNailNum(MatchColorType matchColorType, int num);
    static void EnqueueMatchSlot(MatchColorType colorType, MatchShapeType shapeType);
    static MatchShapeType DequeueMatchSlot(MatchColorType colorType);
    static MatchColorType GetMatchColorType(int index);
    static void AddCurrentMatchObjNum();
    static void AddItemUse(int itemId, int count);
    static int GetItemUseCount(int itemId);
    static void Clear();

    // Nails in flight: a nail raises it when its flight starts and lowers it when
    // it lands; the driver decides nothing while it is above 0.
    static int& NailMovingNum();
};

}  // namespace Orvane
