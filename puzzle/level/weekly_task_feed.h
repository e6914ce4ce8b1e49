#pragma once

namespace Orvane {

// A won level's nails (all of them, then each colour present) and its stars, told to the
// weekly tasks.
void ReportWinToWeeklyTasks();

}  // namespace Orvane
