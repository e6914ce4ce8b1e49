#pragma once

namespace Orvane {

// Home building: claims the controller's Init for start-up and answers the lobby's
// home-building port.
void InstallHomeBuilding();

}  // namespace Orvane
