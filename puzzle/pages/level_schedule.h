#pragma once

#include <vector>

namespace Orvane {

// The banner schedule [start, interval] at level L: due when L > start and
// (L - start - 1) is a multiple of the interval; interval 0 makes only start + 1
// due and -1 every level above start. Any other negative interval, or a schedule
// that is not exactly two numbers, is never due.
bool IsBannerDue(int level, const std::vector<int>& schedule);

// The level schedule [start, interval] of the win page at level n: due when
// n >= start and the interval is 0 with n = start, or the interval is -1, or
// (n - start) is a multiple of the interval.
bool IsLevelScheduleDue(int level, const std::vector<int>& schedule);

}  // namespace Orvane
