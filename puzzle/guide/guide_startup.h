#pragma once

namespace Orvane {

// The tutorial's scene components by class name: the overlay page and the level trigger.
void RegisterGuideComponents();

// The in-game pages' `GuideQueries` port, answered by GuideController.
void InstallGuidePorts();

// Puts the tutorial into start-up: GuideController's Init in its place in the controllers'
// order, and its port for the game pages. Call before "EventId_InitGame" is delivered (the
// apps call it before StartGame).
void InstallGuideStartup();

}  // namespace Orvane
