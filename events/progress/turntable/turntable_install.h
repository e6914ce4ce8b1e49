#pragma once

namespace Orvane {

// The win turntable: claims the controller's Init for start-up (where it registers the paid
// spin's shop completion), feeds it the level wins and answers the lobby's turntable port.
void InstallTurntable();

}  // namespace Orvane
