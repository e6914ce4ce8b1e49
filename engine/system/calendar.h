#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/civil_time.h"

// The local calendar of the process time zone (TZ, else the system's), read
// through localtime_r. Stamps are Unix seconds unless a name says milliseconds. A stamp
// beyond the calendar's years (1 to 9999) is read as one of its first or last days, so
// a stamp from outside never gives a false date or overflows the day arithmetic.
namespace eng::calendar {

// Reads TZ again; call after changing it (tests do).
void ReloadTimeZone();

CivilTime LocalFromStamp(std::int64_t seconds);
CivilTime LocalFromMilliseconds(std::int64_t milliseconds);
CivilTime UtcFromStamp(std::int64_t seconds);

// The stamp at which the local clock shows `local`. A reading that occurs
// twice (clocks turned back) gives the earlier instant; one that never occurs
// (clocks turned forward) is read with the offset in force before the jump,
// so it lands that much later on the far side. Nothing for an invalid reading.
std::optional<std::int64_t> StampFromLocal(const CivilTime& local);
std::optional<std::int64_t> MillisecondsFromLocal(const CivilTime& local);

// Local offset from UTC at a stamp, in seconds (Shanghai +28800).
int UtcOffsetSeconds(std::int64_t seconds);

// First instant of the local day holding the stamp (its local midnight, or
// the first moment after it when midnight is skipped by a clock change).
std::int64_t LocalMidnight(std::int64_t seconds);
// LocalMidnight of the local date `days` after the one holding the stamp (before it
// when negative), counted on the calendar: a day of a clock change is 23 or 25 hours.
std::int64_t LocalMidnightDaysAfter(std::int64_t seconds, std::int64_t days);
// Sunday 0 .. Saturday 6 of the local date.
int LocalWeekday(std::int64_t seconds);

// Local reading of a stamp in a date pattern ("yyyy-MM-dd HH:mm:ss"; see
// civil::Format); empty for a pattern civil::Format refuses.
std::string FormatLocal(std::int64_t seconds, std::string_view pattern);
std::string FormatLocalMilliseconds(std::int64_t milliseconds, std::string_view pattern);

// Reads a date-time text (see civil::Parse) as a local reading. A text that
// names its zone ("Z", "+08:00") is turned into this zone's reading of that instant.
std::optional<CivilTime> ParseLocal(std::string_view text);
// The stamp of a date-time text: a named zone is honoured, else the reading is local.
std::optional<std::int64_t> ParseStamp(std::string_view text);

}  // namespace eng::calendar
