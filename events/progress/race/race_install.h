#pragma once

namespace Orvane {

// The level race: claims the controller's Init for start-up, answers the lobby's race port
// and registers the race pages.
void InstallRace();

}  // namespace Orvane
