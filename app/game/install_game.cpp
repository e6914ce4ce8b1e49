#include "app/game/install_game.h"

#include "lobby/home/lobby_install.h"
#include "puzzle/guide/guide_startup.h"
#include "puzzle/play/play_wiring.h"

namespace Orvane {

void InstallGame() {
    // the puzzle: the level flow, the driver and the in-game pages
    InstallPuzzlePlay();
    // the tutorial, after the play wiring whose page services it adds to
    InstallGuideStartup();
    // the lobby, the first page past the home-building unlock level and where every level ends
    InstallLobby();
}

}  // namespace Orvane
