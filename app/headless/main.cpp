#include <cstdio>

#include "engine/core/log.h"

// The headless runner: boots the game without a window. Until the game's
// start-up lands it only proves the engine links and logs.
int main() {
    eng::log::Info("headless runner started");
    std::puts("game_headless: nothing to run yet");
    return 0;
}
