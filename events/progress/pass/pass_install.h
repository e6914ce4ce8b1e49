#pragma once

namespace Orvane {

// The season pass: claims the controller's Init for start-up (which registers the pass
// products' completion), answers the lobby's and the widgets' pass ports.
void InstallPass();

}  // namespace Orvane
