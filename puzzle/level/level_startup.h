#pragma once

#include <functional>

namespace Orvane {

// Puts the level flow into the start-up's seams: the level controller's Init (after
// `beforeInit`, which the play wiring uses to register the game pages), and the
// first level start, which builds the level driver and hands it to the level flow.
// The game page the flow opens reports the start-up's last progress.
// Call before "EventId_InitGame" is delivered (the apps call it before StartGame).
void InstallLevelStartup(std::function<void()> beforeInit = nullptr);

}  // namespace Orvane
