#include "puzzle/play/play_wiring.h"

#include "puzzle/level/level_startup.h"
#include "puzzle/pages/pages_registration.h"

namespace Orvane {

void InstallPuzzlePlay() {
    // the level flow is the first controller up, before any page can open
    InstallLevelStartup(&RegisterGamePageComponents);
}

}  // namespace Orvane
