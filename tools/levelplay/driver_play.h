#pragma once

// A level source played through the whole level driver, headless: its compiled model and rows
// (held in memory, so a level being generated can be played before it is written), the colours
// dealt for one seed, the physics, timings and bus hops of the game, and taps synthesised on the
// screen by the autoplayer, each once nothing flies.

#include <string>
#include <vector>

#include "tools/levelgen/source.h"

namespace levelgen {

struct DriverOutcome {
    bool won = false;
    bool lost = false;       // the spare row stayed full: the revive page would open
    int frames = 0;          // frames stepped from the first tap
    int boxesClosed = 0;
    std::string eventLog;    // the autoplayer's log of nail and box changes
};

// `root` is the checkout (the box and page assets are read from its assets/).
DriverOutcome PlayInDriver(const std::string& root, const Source& source, int seed, const std::vector<int>& taps);

// Plays every seed the certificate claims (won, and not struck as lost in the driver), or the
// first `limit` of them, by its stored taps; the seeds the driver does not win, empty when the
// certificate holds in the game.
std::vector<int> SeedsTheDriverLoses(const std::string& root, const Source& source, int limit = 1 << 30);

}  // namespace levelgen
