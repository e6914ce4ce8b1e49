#pragma once

namespace Orvane {

// Registers the in-game page classes and widgets by the names templates use.
void RegisterGamePageComponents();

}  // namespace Orvane
