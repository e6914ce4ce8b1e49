#pragma once

#include <memory>

#include "lobby/build/build_home_ports.h"

namespace Orvane {

// A finished home's reward through the shop's reward pages: granted at once, shown in the
// reward queue, and `onClose` runs when its page closes.
std::shared_ptr<HomeRewardGrant> MakeShopRewardGrant();

}  // namespace Orvane
