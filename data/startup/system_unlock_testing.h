#pragma once

#include <cstddef>

#include "data/config/tesk_config.h"
#include "data/startup/system_unlock.h"

namespace Orvane::testing {

// Opens a feature from the first level, or keeps it shut beyond any level a test plays.
inline void SetUnlocked(SystemUnlockType type, bool open) {
    auto& levels = TeskConfig::data().SYSTEM_LEVEL;
    const auto i = static_cast<std::size_t>(type);
    if (levels.size() <= i) levels.resize(i + 1, 9999);
    levels[i] = open ? 0 : 9999;
}

}  // namespace Orvane::testing
