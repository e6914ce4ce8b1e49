#pragma once

#include <cstdint>

namespace Quenra::UI::Util {

// How long one round of an offer or event lasts: a calendar day, week (from Monday) or
// month of the player's zone, or a fixed span of seconds (a cool-down, a 7-day cycle).
struct EventPeriod {
    enum class Kind { Daily, Weekly, Monthly, Span };
    Kind kind = Kind::Daily;
    std::int64_t seconds = 0;  // Span only

    static constexpr EventPeriod Daily() { return {Kind::Daily, 0}; }
    static constexpr EventPeriod Weekly() { return {Kind::Weekly, 0}; }
    static constexpr EventPeriod Monthly() { return {Kind::Monthly, 0}; }
    static constexpr EventPeriod Span(std::int64_t s) { return {Kind::Span, s}; }
};

// The calendar every event and offer counts on: boundaries are worked out by date in the
// player's zone (a day of a clock change is 23 or 25 hours), and "now" is the
// server-corrected clock, which setting the device clock does not move.
class EventCalendar {
public:
    // Server-corrected Unix seconds, rounded down: a day turns at midnight, not half a
    // second before it.
    static std::int64_t Now();

    // Boundaries of the local date holding `stamp`.
    static std::int64_t LocalMidnight(std::int64_t stamp);
    static std::int64_t NextLocalMidnight(std::int64_t stamp);
    // Monday of the week holding `stamp`; a Sunday belongs to the week that began six days before.
    static std::int64_t WeekMonday(std::int64_t stamp);
    // day 1 Monday .. 7 Sunday of that week (clamped).
    static std::int64_t WeekdayMidnight(std::int64_t stamp, int day);
    static std::int64_t MonthStart(std::int64_t stamp);
    static std::int64_t NextMonthStart(std::int64_t stamp);

    // The same, today.
    static std::int64_t Today() { return LocalMidnight(Now()); }
    static std::int64_t ThisMonday() { return WeekMonday(Now()); }
    static std::int64_t ThisMonthStart() { return MonthStart(Now()); }

    // End of the period that holds `now`: the next midnight, Monday or first of the
    // month; a span runs from now.
    static std::int64_t PeriodEnd(EventPeriod period, std::int64_t now);
    // `now` moved on by one period on the calendar (same wall-clock time a day, a week,
    // a month later; a month from the 31st ends on the month's last day).
    static std::int64_t OnePeriodAfter(EventPeriod period, std::int64_t now);
    // A stored end more than one period ahead was written by a clock that ran ahead.
    static bool IsStale(std::int64_t end, EventPeriod period, std::int64_t now);
    // Due: never set, reached, or stale.
    static bool IsDue(std::int64_t end, EventPeriod period, std::int64_t now);
    // When due, moves `end` to the end of the period holding now and answers true: the
    // owner then starts its new round (counts to 0, a new window).
    static bool Settle(std::int64_t& end, EventPeriod period, std::int64_t now);
};

}  // namespace Quenra::UI::Util
