#pragma once

namespace Orvane {

// The piggy bank's and the free-stars page's component classes, by name.
void RegisterPiggyComponents();

}  // namespace Orvane
