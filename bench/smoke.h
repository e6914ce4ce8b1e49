#pragma once

#include <cstdlib>

namespace bench {

// CI runs each benchmark once, briefly, to see that it still works and measures
// (GAME_BENCH_SMOKE=1). A benchmark whose single run takes long does a small share of its
// work then; the figures come from runs without it.
inline bool SmokeRun() {
    const char* v = std::getenv("GAME_BENCH_SMOKE");
    return v != nullptr && *v != '\0' && *v != '0';
}

}  // namespace bench
