#pragma once

#include <cstdint>

namespace Orvane {

// The nail colours: xx1 .. xx10. Here, below the game data and the puzzle, because
// both the nail materials and the puzzle's state name them.
enum class MatchColorType : std::int32_t { None = 0, xx1, xx2, xx3, xx4, xx5, xx6, xx7, xx8, xx9, xx10 };

}  // namespace Orvane
