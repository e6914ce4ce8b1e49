#include "engine/system/calendar.h"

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

std::tm LocalTm(std::int64_t seconds) {
    const std::time_t stamp = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&stamp, &tm);
    return tm;
}

bool SameReading(const CivilTime& a, const CivilTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

void ReloadTimeZone() { tzset(); }

CivilTime LocalFromStamp(std::int64_t seconds) { return FromTm(LocalTm(seconds)); }

CivilTime LocalFromMilliseconds(std::int64_t milliseconds) {
    const std::int64_t seconds = FloorDiv(milliseconds, 1000);
    CivilTime t = LocalFromStamp(seconds);
    t.millisecond = static_cast<int>(milliseconds - seconds * 1000);
    return t;
}

CivilTime UtcFromStamp(std::int64_t seconds) { return civil::FromSecondsSinceEpoch(seconds); }

int UtcOffsetSeconds(std::int64_t seconds) { return static_cast<int>(LocalTm(seconds).tm_gmtoff); }

std::optional<std::int64_t> StampFromLocal(const CivilTime& local) {
    if (!civil::IsValid(local)) return std::nullopt;
    // mktime on its own guesses in the hours a clock change repeats or skips;
    // trying both daylight flags and keeping what reads back gives one answer
    bool found = false;
    std::int64_t best = 0;
    std::int64_t latest = 0;
    bool any = false;
    for (int isDst : {0, 1, -1}) {
        std::tm tm{};
        tm.tm_year = local.year - 1900;
        tm.tm_mon = local.month - 1;
        tm.tm_mday = local.day;
        tm.tm_hour = local.hour;
        tm.tm_min = local.minute;
        tm.tm_sec = local.second;
        tm.tm_isdst = isDst;
        tm.tm_wday = -1;  // mktime fills it in on success; -1 is also a valid stamp
        const std::time_t t = mktime(&tm);
        if (tm.tm_wday < 0) continue;
        const auto stamp = static_cast<std::int64_t>(t);
        if (!any || stamp > latest) latest = stamp;
        any = true;
        if (SameReading(LocalFromStamp(stamp), local) && (!found || stamp < best)) {
            best = stamp;
            found = true;
        }
    }
    if (found) return best;
    if (!any) return std::nullopt;
    // skipped reading: the offset before the jump is the smaller one, which
    // puts the instant later; of the guesses that is the latest
    return latest;
}

std::optional<std::int64_t> MillisecondsFromLocal(const CivilTime& local) {
    const auto seconds = StampFromLocal(local);
    if (!seconds) return std::nullopt;
    return *seconds * 1000 + local.millisecond;
}

std::int64_t LocalMidnight(std::int64_t seconds) {
    CivilTime day = LocalFromStamp(seconds);
    day.hour = 0;
    day.minute = 0;
    day.second = 0;
    // only a stamp outside years 1 to 9999 has no reading; give it the UTC day
    return StampFromLocal(day).value_or(FloorDiv(seconds, 86400) * 86400);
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
