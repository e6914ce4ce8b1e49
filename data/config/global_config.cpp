#include "data/config/global_config.h"

#include <cctype>
#include <memory>
#include <utility>

#include "data/config/tesk_config.h"
#include "engine/core/teardown.h"
#include "engine/system/device.h"
#include "framework/core/quenra_logger.h"

using Quenra::Utils::QuenraLogger;

namespace Orvane {
namespace {

struct State {
    std::string AppVersion = eng::app::Version();
    bool isGM = false;
    bool isLog = false;
    bool IsTouch = true;
    bool IsRotate = true;
    bool IsAutoRotate = true;
    int BuildHomePrescent = 5;
    std::string Douyin_GroupID;
    float LastLoadingTime = 0.0f;
    float LastLoadingTime_ShowLevel = 0.0f;
    float LastLoadingTime_TouchNail = 0.0f;
    float LastPassTime = 0.0f;
    float PassTime = 0.0f;
    float Level_RotateStrength = 0.0f;
    int DefaultSpareSlotNum = 0;
    int MaxSpareSlotNum = 0;
    std::vector<float> Rotate_Info{5.0f, 1.0f, 2.0f};
    std::vector<float> Scale_Info{0.2f, 0.1f};
    std::vector<float> HingeJoint_Info{2.5f};
    std::vector<GameConfig::Game_LevelCfg*> LevelCfgs;
    std::vector<GameConfig::Game_BuildLevelCfg*> BuildLevelCfgs;
    std::vector<GameConfig::Game_EasterLevelCfg*> EasterLevelCfgs;
    int LevelWin_GetCoin = 5;
    int LevelWin_GetPig = 1;
    int LevelWin_GetAdCard = 1;
    int LevelWin_GetStar = 5;
    int BuildLevelWin_GetUniversalCard = 1;
    GlobalConfig::RealLevelIdHook realLevelId;
};

// A plain pointer, never destroyed at exit: singletons that clear their hooks here in their
// destructors run after every function-local static is gone.
State*& StatePointer() {
    static State* state = nullptr;
    return state;
}

State& S() {
    State*& state = StatePointer();
    if (state == nullptr) {
        state = new State();
        eng::teardown::Register([] {
            delete StatePointer();
            StatePointer() = nullptr;
        });
    }
    return *state;
}

template <typename Row>
Row* FirstWithId(const std::vector<Row*>& rows, int id) {
    for (Row* row : rows) {
        if (row->id == id) return row;
    }
    return nullptr;
}

}  // namespace

std::string& GlobalConfig::AppVersion() {
    return S().AppVersion;
}
bool& GlobalConfig::isGM() {
    return S().isGM;
}
bool& GlobalConfig::isLog() {
    return S().isLog;
}
bool& GlobalConfig::IsTouch() {
    return S().IsTouch;
}
bool& GlobalConfig::IsRotate() {
    return S().IsRotate;
}
bool& GlobalConfig::IsAutoRotate() {
    return S().IsAutoRotate;
}
int& GlobalConfig::BuildHomePrescent() {
    return S().BuildHomePrescent;
}
std::string& GlobalConfig::Douyin_GroupID() {
    return S().Douyin_GroupID;
}
float& GlobalConfig::LastLoadingTime() {
    return S().LastLoadingTime;
}
float& GlobalConfig::LastLoadingTime_ShowLevel() {
    return S().LastLoadingTime_ShowLevel;
}
float& GlobalConfig::LastLoadingTime_TouchNail() {
    return S().LastLoadingTime_TouchNail;
}
float& GlobalConfig::LastPassTime() {
    return S().LastPassTime;
}
float& GlobalConfig::PassTime() {
    return S().PassTime;
}
float& GlobalConfig::Level_RotateStrength() {
    return S().Level_RotateStrength;
}
int& GlobalConfig::DefaultSpareSlotNum() {
    return S().DefaultSpareSlotNum;
}
int& GlobalConfig::MaxSpareSlotNum() {
    return S().MaxSpareSlotNum;
}
std::vector<float>& GlobalConfig::Rotate_Info() {
    return S().Rotate_Info;
}
std::vector<float>& GlobalConfig::Scale_Info() {
    return S().Scale_Info;
}
std::vector<float>& GlobalConfig::HingeJoint_Info() {
    return S().HingeJoint_Info;
}
std::vector<GameConfig::Game_LevelCfg*>& GlobalConfig::LevelCfgs() {
    return S().LevelCfgs;
}
std::vector<GameConfig::Game_BuildLevelCfg*>& GlobalConfig::BuildLevelCfgs() {
    return S().BuildLevelCfgs;
}
std::vector<GameConfig::Game_EasterLevelCfg*>& GlobalConfig::EasterLevelCfgs() {
    return S().EasterLevelCfgs;
}
int& GlobalConfig::LevelWin_GetCoin() {
    return S().LevelWin_GetCoin;
}
int& GlobalConfig::LevelWin_GetPig() {
    return S().LevelWin_GetPig;
}
int& GlobalConfig::LevelWin_GetAdCard() {
    return S().LevelWin_GetAdCard;
}
int& GlobalConfig::LevelWin_GetStar() {
    return S().LevelWin_GetStar;
}
int& GlobalConfig::BuildLevelWin_GetUniversalCard() {
    return S().BuildLevelWin_GetUniversalCard;
}

void GlobalConfig::SetRealLevelIdHook(RealLevelIdHook hook) {
    // clearing needs no settings made for it
    if (!hook && StatePointer() == nullptr) return;
    S().realLevelId = std::move(hook);
}

GameConfig::Game_LevelCfg* GlobalConfig::GetLevelCfg(int id) {
    const auto& rows = S().LevelCfgs;
    GameConfig::Game_LevelCfg* row = FirstWithId(rows, id);
    if (row == nullptr) {
        const auto& hook = S().realLevelId;
        id = hook ? hook(id) : id;
        row = FirstWithId(rows, id);
        if (row == nullptr) {
            QuenraLogger::LogError("不存在LevelCfg", std::to_string(id));
            return nullptr;
        }
    }
    if (TeskConfig::data().HIDDEN_LEVEL.empty()) return row;

    std::string digits;
    for (const char c : row->template_path) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    std::string replaceNum;
    if (!IsHiddenLevel(digits, replaceNum)) return row;
    const std::string path = "Levels/Level_" + replaceNum;
    for (GameConfig::Game_LevelCfg* candidate : rows) {
        if (candidate->template_path == path) return candidate;
    }
    // a remote swap to a model no row has would leave the level without a model
    QuenraLogger::LogError("不存在LevelCfg", path + "，保留原关卡");
    return row;
}

GameConfig::Game_LevelCfg* GlobalConfig::GetNonNormalLevelCfg(int id, LevelType type) {
    GameConfig::Game_LevelCfg* row = nullptr;
    if (type == LevelType::Easter) row = FirstWithId(S().EasterLevelCfgs, id);
    if (type == LevelType::Build) row = FirstWithId(S().BuildLevelCfgs, id);
    if (row == nullptr) QuenraLogger::LogWarning("不存在BuildLevelCfg", std::to_string(id));
    return row;
}

bool GlobalConfig::IsHiddenLevel(const std::string& levelNum, std::string& replaceNum) {
    replaceNum.clear();
    for (const std::string& entry : TeskConfig::data().HIDDEN_LEVEL) {
        const auto bar = entry.find('|');
        if (bar == std::string::npos || entry.find('|', bar + 1) != std::string::npos) continue;
        if (entry.compare(0, bar, levelNum) != 0 || bar != levelNum.size()) continue;
        replaceNum = entry.substr(bar + 1);
        return true;
    }
    return false;
}

}  // namespace Orvane
