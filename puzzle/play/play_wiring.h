#pragma once

namespace Orvane {

// Ties the level flow, the level driver and the in-game pages together: the start-up's
// level start builds the driver and registers the in-game pages' components.
// Call before the start-up's "EventId_InitGame" (the apps call it before StartGame).
void InstallPuzzlePlay();

}  // namespace Orvane
