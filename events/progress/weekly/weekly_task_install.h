#pragma once

namespace Orvane {

// The weekly tasks: claims the controller's Init for start-up and answers the ports through
// which start-up, the level flow, the pages and the lobby reach them.
void InstallWeeklyTasks();

}  // namespace Orvane
