#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/reward_info.h"
#include "framework/ui/ui_data.h"
#include "puzzle/state/match_types.h"

namespace Orvane {

// How a level was left, carried by "EventId_Game_LevelExit".
enum class LevelExitType : std::int32_t { None = 0, Win = 1, Fail = 2, Exit = 3 };
const char* ToString(LevelExitType type);

// Payloads of the pages the level flow opens. Pages receive them as
// std::shared_ptr<Vo> in their descriptor's Data.
struct UIGameWinPageVo : UIVo {
    int lastWinningStreakLv = 0;
    RewardInfo rewardInfo;
    int starNum = 0;
};
struct UIGameRevivePageVo : UIVo {
    ReviveType reviveType = ReviveType::None;
    FailType failType = FailType::None;
};
struct UILobbyPageVo : UIVo {
    LevelExitType exitType = LevelExitType::None;
    std::function<void()> OnProgressDone;
};

}  // namespace Orvane
