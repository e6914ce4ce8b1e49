#pragma once

namespace Orvane {

// Ties the level flow, the level driver and the in-game pages together: the flow
// opens its pages through the page manager, the pages reach the flow, the driver,
// the inventory and the SDK, and the start-up's level start builds the driver.
// Call before the start-up's "EventId_InitGame" (the apps call it before StartGame).
void InstallPuzzlePlay();

}  // namespace Orvane
