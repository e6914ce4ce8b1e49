/*
 * Holds the running record of the level in play in one State object that the static methods of
 * LevelGlobal read and write. InitLevel, InitScale and InitNail fill separate parts of it, so a
 * level start needs each of them for its own part. During play the Add, Enqueue and Dequeue calls
 * move the counts and slot shapes on, and Clear empties the record between levels. Several getters
 * return references, so callers can also change the record directly.
 */
#include "puzzle/state/level_global.h"

#include <fmt/format.h>

#include "engine/core/lazy.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {
namespace {

struct State {
    int level = 0;
    // Both lists exist from the start because the getters dereference these pointers without a
    // null check.
    std::shared_ptr<std::vector<MatchColorType>> matchColorList = std::make_shared<std::vector<MatchColorType>>();
    std::shared_ptr<std::vector<MatchColorType>> matchColorTypeList =
        std::make_shared<std::vector<MatchColorType>>();
    int currentNailNum = 0;
    int maxNailNum = 0;
    std::map<MatchColorType, int> currentNailNumDic;
    int currentMatchObjNum = 0;
    int maxMatchObjNum = 0;
    std::vector<ScaleSetting> scaleSettingList;
    std::map<MatchColorType, std::vector<MatchShapeType>> matchSlotDic;
    bool isPropUseing = false;
    std::map<int, int> itemUseDic;
    int nailMovingNum = 0;
};

State& S() {
    static eng::Lazy<State> state;
    return state.Get();
}

using Quenra::Utils::QuenraLogger;

}  // namespace

int& LevelGlobal::Level() { return S().level; }
// The reference is into the list held now. InitLevel can swap in another list, so fetch it again
// after a level start instead of keeping it.
std::vector<MatchColorType>& LevelGlobal::MatchColorList() { return *S().matchColorList; }
std::vector<MatchColorType>& LevelGlobal::MatchColorTypeList() { return *S().matchColorTypeList; }
int LevelGlobal::CurrentNailNum() { return S().currentNailNum; }
int LevelGlobal::MaxNailNum() { return S().maxNailNum; }
std::map<MatchColorType, int>& LevelGlobal::CurrentNailNumDic() { return S().currentNailNumDic; }
int LevelGlobal::CurrentMatchObjNum() { return S().currentMatchObjNum; }
int LevelGlobal::MaxMatchObjNum() { return S().maxMatchObjNum; }
std::vector<ScaleSetting>& LevelGlobal::ScaleSettingList() { return S().scaleSettingList; }
std::map<MatchColorType, std::vector<MatchShapeType>>& LevelGlobal::MatchSlotDic() { return S().matchSlotDic; }
bool& LevelGlobal::IsPropUseing() { return S().isPropUseing; }
std::map<int, int>& LevelGlobal::ItemUseDic() { return S().itemUseDic; }
int& LevelGlobal::NailMovingNum() { return S().nailMovingNum; }

int LevelGlobal::RemainNailNum() {
    // Held at 0 or above: 9 of 9 gives 0, and a count that ran past the maximum also gives 0, not
    // a negative number.
    int remain = S().maxNailNum - S().currentNailNum;
    return remain < 0 ? 0 : remain;
}

void LevelGlobal::InitLevel(int levelId, std::shared_ptr<std::vector<MatchColorType>> matchColorList,
                            std::shared_ptr<std::vector<MatchColorType>> matchColorTypeList) {
    State& s = S();
    s.level = levelId;
    // A null argument keeps the list already held, which also keeps the pointer valid for the
    // getters.
    if (matchColorList) s.matchColorList = std::move(matchColorList);
    if (matchColorTypeList) s.matchColorTypeList = std::move(matchColorTypeList);
}

void LevelGlobal::InitScale(std::vector<ScaleSetting> scaleSettingList) {
    S().scaleSettingList = std::move(scaleSettingList);
}

// Each entry of the colour list stands for one box of 3 nails, so a colour listed twice gets 6.
// The two maxima are stored as passed and not checked against the list.
void LevelGlobal::InitNail(int maxNailNum, int maxMatchObjNum, const std::vector<MatchColorType>& matchColorList) {
    State& s = S();
    s.currentNailNum = 0;
    s.maxNailNum = maxNailNum;
    s.currentMatchObjNum = 0;
    s.maxMatchObjNum = maxMatchObjNum;
    // The loop below adds to what is there, so counts left from an earlier level would be carried
    // over without this.
    s.currentNailNumDic.clear();
    for (MatchColorType color : matchColorList) AddCurrentNailNum(color, 3);
}

void LevelGlobal::AddCurrentNailNum(MatchColorType matchColorType, int num) {
    S().currentNailNumDic[matchColorType] += num;
}

void LevelGlobal::EnqueueMatchSlot(MatchColorType colorType, MatchShapeType shapeType) {
    S().matchSlotDic[colorType].push_back(shapeType);
}

MatchShapeType LevelGlobal::DequeueMatchSlot(MatchColorType colorType) {
    auto& dic = S().matchSlotDic;
    auto it = dic.find(colorType);
    if (it != dic.end() && !it->second.empty()) {
        // last in, first out: the shape of the nail registered last comes first
        MatchShapeType shape = it->second.back();
        it->second.pop_back();
        // Dropping the emptied list means a colour drained here has no key left, so the next call
        // for it takes the error path below.
        if (it->second.empty()) dic.erase(it);
        return shape;
    }
    // A missing shape is logged but does not stop play: the caller gets Common.
    QuenraLogger::LogError(TAG, fmt::format("配置信息错误，没有色值为 {0} 的空槽信息", static_cast<int>(colorType)));
    return MatchShapeType::Common;
}

MatchColorType LevelGlobal::GetMatchColorType(int index) {
    const auto& list = *S().matchColorTypeList;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<std::size_t>(index)];
    QuenraLogger::LogError(TAG, fmt::format("匹配颜色错误：{0}", index));
    return MatchColorType::xx1;
}

void LevelGlobal::AddCurrentMatchObjNum() { S().currentMatchObjNum += 1; }

void LevelGlobal::AddItemUse(int itemId, int count) { S().itemUseDic[itemId] += count; }

int LevelGlobal::GetItemUseCount(int itemId) {
    // Uses find, as operator[] would add a zero entry for each item merely asked about.
    auto it = S().itemUseDic.find(itemId);
    return it == S().itemUseDic.end() ? 0 : it->second;
}

void LevelGlobal::Clear() {
    State& s = S();
    s.level = -1;
    // Emptied in place, so whoever shares these lists through InitLevel sees them become empty
    // too.
    s.matchColorList->clear();
    s.matchColorTypeList->clear();
    s.currentNailNum = 0;
    s.maxNailNum = 0;
    s.currentMatchObjNum = 0;
    s.maxMatchObjNum = 0;
    s.currentNailNumDic.clear();
    s.scaleSettingList.clear();
    s.matchSlotDic.clear();
    s.itemUseDic.clear();
    s.isPropUseing = false;
}

}  // namespace Orvane
