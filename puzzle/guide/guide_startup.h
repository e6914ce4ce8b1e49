#pragma once

namespace Orvane {

// The tutorial's scene components by class name: the overlay page and the level trigger.
void RegisterGuideComponents();

// Puts the tutorial into the start-up's seams: GuideController's Init in its place in the
// controllers' order, and the game pages' tutorial entries. Call before "EventId_InitGame"
// is delivered (the apps call it before StartGame).
void InstallGuideStartup();

}  // namespace Orvane
