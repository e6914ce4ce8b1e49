#include "puzzle/pages/level_schedule.h"

namespace Orvane {

// Both rules name 0 as a one-off and -1 as "always": neither may reach the
// modulo, where 0 would divide by zero.
bool IsBannerDue(int level, const std::vector<int>& schedule) {
    if (schedule.size() != 2) return false;
    const int start = schedule[0], interval = schedule[1];
    if (level <= start) return false;
    if (interval == 0) return level == start + 1;
    if (interval == -1) return true;
    if (interval < 0) return false;
    return (level - start - 1) % interval == 0;
}

bool IsLevelScheduleDue(int level, const std::vector<int>& schedule) {
    if (schedule.size() != 2) return false;
    const int start = schedule[0], interval = schedule[1];
    if (level < start) return false;
    if (interval == 0) return level == start;
    if (interval == -1) return true;
    if (interval < 0) return false;
    return (level - start) % interval == 0;
}

}  // namespace Orvane
