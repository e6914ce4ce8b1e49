#pragma once

#include "engine/core/locator.h"

namespace Orvane {

// The puzzle's ports: what the level flow and the in-game pages ask of the parts above them
// (the tutorial, the lobby, the shop, the events). Each port is declared beside the code that asks.
using PuzzlePorts = eng::Locator<struct PuzzleLayer>;

}  // namespace Orvane
