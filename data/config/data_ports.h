#pragma once

#include "engine/core/locator.h"

namespace Orvane {

// The game data's ports: what the inventory, the SDK bridge and start-up ask of the features
// above them. Each port is declared beside the code that asks.
using DataPorts = eng::Locator<struct DataLayer>;

}  // namespace Orvane
