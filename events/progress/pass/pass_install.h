#pragma once

namespace Orvane {

// The season pass: claims the controller's Init for start-up (which registers the pass
// products' completion), answers the lobby's, the widgets' and the shop's pass ports, and
// counts the level flow's normal wins.
void InstallPass();

}  // namespace Orvane
