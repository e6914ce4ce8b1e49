#pragma once

#include <cstdint>

#include "data/config/match_color_type.h"

// Colours, slot shapes and the states of nails and items, shared by the level
// state, the puzzle objects and the level driver.
namespace Orvane {

enum class MatchShapeType : std::int32_t { None = 0, Common = 1, Star = 2 };
enum class NailObjState : std::int32_t { None = 0, InMatch = 1, InSpare = 2, InHide = 3 };
enum class ItemObjState : std::int32_t { None = 0, Connect = 1, Break = 2 };
enum class NailType : std::int32_t { Normal = 0, Ice = 1, Switch = 2 };
enum class FailType : std::int32_t { None = 0, Fail = 1, Restart = 2 };
enum class ReviveType : std::int32_t { None = 0, UnlockMatchObj = 1, ClearNail = 2 };

}  // namespace Orvane
