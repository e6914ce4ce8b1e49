#pragma once

namespace Orvane {

// The reward pages and cells, by class name, for their templates.
void RegisterRewardComponents();

}  // namespace Orvane
