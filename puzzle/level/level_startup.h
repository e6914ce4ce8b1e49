#pragma once

#include <functional>

namespace Orvane {

// Puts the level flow into the start-up's seams: the level controller's Init (after
// `beforeInit`, which the play wiring uses to register the game pages), and the
// first level start, which builds the level driver and hands it to the level flow.
// The game page the flow opens reports the start-up's last progress.
// Call before "EventId_InitGame" is delivered (the apps call it before StartGame).
void InstallLevelStartup(std::function<void()> beforeInit = nullptr);

class LevelManager;
// The level driver start-up built, made now when there is none (or it went with its scene),
// and handed to the level flow. A first page other than a level (the lobby) makes it, so
// that the lobby's start button has a driver to hand the level to.
LevelManager* EnsureLevelDriver();

}  // namespace Orvane
