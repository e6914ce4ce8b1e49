#include "engine/system/calendar.h"

#include <algorithm>
#include <ctime>

namespace eng::calendar {

namespace {

CivilTime FromTm(const std::tm& tm) {
    CivilTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

// Stamps a day inside the calendar's years: whatever the zone's offset, their local
// reading is a real date, and a day either side of them is too.
std::int64_t Bounded(std::int64_t seconds) {
    static const std::int64_t first = (civil::DaysFromDate(civil::kMinYear, 1, 1) + 2) * 86400;
    static const std::int64_t last = (civil::DaysFromDate(civil::kMaxYear, 12, 31) - 2) * 86400;
    return std::clamp(seconds, first, last);
}

std::tm LocalTm(std::int64_t seconds) {
    const std::time_t stamp = static_cast<std::time_t>(Bounded(seconds));
    std::tm tm{};
    if (localtime_r(&stamp, &tm) == nullptr) {
        // no zone data for it: the UTC reading
        const CivilTime utc = civil::FromSecondsSinceEpoch(stamp);
        tm = std::tm{};
        tm.tm_year = utc.year - 1900;
        tm.tm_mon = utc.month - 1;
        tm.tm_mday = utc.day;
        tm.tm_hour = utc.hour;
        tm.tm_min = utc.minute;
        tm.tm_sec = utc.second;
    }
    return tm;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

void ReloadTimeZone() { tzset(); }

CivilTime LocalFromStamp(std::int64_t seconds) { return FromTm(LocalTm(seconds)); }

CivilTime LocalFromMilliseconds(std::int64_t milliseconds) {
    const std::int64_t seconds = Bounded(FloorDiv(milliseconds, 1000));
    milliseconds = std::clamp(milliseconds, seconds * 1000, seconds * 1000 + 999);
    CivilTime t = LocalFromStamp(seconds);
    t.millisecond = static_cast<int>(milliseconds - seconds * 1000);
    return t;
}

CivilTime UtcFromStamp(std::int64_t seconds) { return civil::FromSecondsSinceEpoch(seconds); }

int UtcOffsetSeconds(std::int64_t seconds) { return static_cast<int>(LocalTm(seconds).tm_gmtoff); }

std::optional<std::int64_t> StampFromLocal(const CivilTime& local) {
    if (!civil::IsValid(local)) return std::nullopt;
    // The instant is the reading taken as UTC, less the offset in force then.
    // Offsets change at most once in any two days, so the offsets a day either
    // side are the only candidates. (mktime guesses in repeated or skipped
    // hours, and with an explicit daylight flag it probes years of a zone that
    // has none, which costs a hundred microseconds.)
    const std::int64_t naive = civil::SecondsSinceEpoch(local);
    const std::int64_t before = UtcOffsetSeconds(naive - 86400);
    const std::int64_t after = UtcOffsetSeconds(naive + 86400);
    std::optional<std::int64_t> best;
    for (const std::int64_t offset : {before, after}) {
        const std::int64_t stamp = naive - offset;
        if (UtcOffsetSeconds(stamp) == offset && (!best || stamp < *best)) best = stamp;
    }
    if (best) return best;
    // a skipped reading: read with the offset before the jump, which lands past it
    return naive - before;
}

std::optional<std::int64_t> MillisecondsFromLocal(const CivilTime& local) {
    const auto seconds = StampFromLocal(local);
    if (!seconds) return std::nullopt;
    return *seconds * 1000 + local.millisecond;
}

std::int64_t LocalMidnight(std::int64_t seconds) { return LocalMidnightDaysAfter(seconds, 0); }

std::int64_t LocalMidnightDaysAfter(std::int64_t seconds, std::int64_t days) {
    seconds = Bounded(seconds);
    days = std::clamp<std::int64_t>(days, -civil::kMaxYear * 366LL, civil::kMaxYear * 366LL);
    const CivilTime today = LocalFromStamp(seconds);
    const CivilTime day = civil::DateFromDays(civil::DaysFromDate(today.year, today.month, today.day) + days);
    // only a date outside years 1 to 9999 has no reading; give it the UTC day
    return StampFromLocal(CivilTime{day.year, day.month, day.day})
        .value_or((FloorDiv(seconds, 86400) + days) * 86400);
}

int LocalWeekday(std::int64_t seconds) {
    const CivilTime t = LocalFromStamp(seconds);
    return civil::DayOfWeek(t.year, t.month, t.day);
}

std::string FormatLocal(std::int64_t seconds, std::string_view pattern) {
    return civil::Format(LocalFromStamp(seconds), pattern).value_or(std::string());
}

std::string FormatLocalMilliseconds(std::int64_t milliseconds, std::string_view pattern) {
    return civil::Format(LocalFromMilliseconds(milliseconds), pattern).value_or(std::string());
}

std::optional<std::int64_t> ParseStamp(std::string_view text) {
    const auto parsed = civil::Parse(text);
    if (!parsed) return std::nullopt;
    if (parsed->hasOffset) return civil::SecondsSinceEpoch(parsed->time) - parsed->offsetSeconds;
    return StampFromLocal(parsed->time);
}

std::optional<CivilTime> ParseLocal(std::string_view text) {
    const auto parsed = civil::Parse(text);
    if (!parsed) return std::nullopt;
    if (!parsed->hasOffset) return parsed->time;
    CivilTime local = LocalFromStamp(civil::SecondsSinceEpoch(parsed->time) - parsed->offsetSeconds);
    local.millisecond = parsed->time.millisecond;
    return local;
}

}  // namespace eng::calendar
