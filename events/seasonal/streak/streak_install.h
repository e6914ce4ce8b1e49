#pragma once

namespace Orvane {

// The winning streak and the streak challenge: claims both controllers' Init for start-up,
// answers the level flow's, the in-game pages', the inventory's and the lobby's streak ports
// and completes the charge gift's shop row.
void InstallStreaks();

// The streak widgets and pages, for the page manager and the templates.
void RegisterStreakComponents();

}  // namespace Orvane
