/*
 * Keeps a cool-down as the moment it ends, with 0 for none: Settle zeroes a stamp the calendar
 * calls due, Remaining counts down to it.
 */
#include "shop/piggy/free_stars_cooldown.h"

#include <algorithm>

#include "framework/time/event_calendar.h"

namespace Orvane::free_stars {

using Quenra::UI::Util::EventCalendar;
using Quenra::UI::Util::EventPeriod;

bool Settle(std::int64_t& stamp, std::int64_t now) {
    if (stamp == 0 || !EventCalendar::IsDue(stamp, EventPeriod::Span(kCooldownSeconds), now)) return false;
    stamp = 0;
    return true;
}

std::int64_t Remaining(std::int64_t stamp, std::int64_t now) {
    return stamp == 0 ? 0 : std::max<std::int64_t>(stamp - now, 0);
}

}  // namespace Orvane::free_stars
