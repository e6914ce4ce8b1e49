#pragma once

#include <cstdint>

namespace Orvane {

// How a level was left, carried by "EventId_Game_LevelExit".
enum class LevelExitType : std::int32_t { None = 0, Win = 1, Fail = 2, Exit = 3 };

}  // namespace Orvane
