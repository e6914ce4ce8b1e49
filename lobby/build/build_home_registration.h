#pragma once

namespace Orvane {

// The home scene's component classes with the fields their templates set.
void RegisterHomeBuildComponents();

}  // namespace Orvane
