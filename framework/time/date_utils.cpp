#include "framework/time/date_utils.h"

#include <cmath>

#include "engine/core/cs_format.h"
#include "engine/system/calendar.h"
#include "engine/system/clock.h"

namespace Orvane::Utils {
namespace {

std::int64_t Now() {
    return eng::clock::UtcSeconds();
}

std::int64_t DayNumber(const eng::CivilTime& t) {
    return eng::civil::DaysFromDate(t.year, t.month, t.day);
}

}  // namespace

std::string GetSystemTime() {
    return eng::calendar::FormatLocal(Now(), "yyyy-MM-dd HH:mm:ss");
}

std::string GetSystemDay() {
    return eng::calendar::FormatLocal(Now(), "yyyy-MM-dd");
}

std::string GetFloorHour() {
    return eng::calendar::FormatLocal(Now(), "yyyy-MM-dd HH") + ":00:00";
}

std::optional<std::string> SystimeToDay(std::string_view time) {
    auto parsed = eng::calendar::ParseLocal(time);
    if (!parsed) return std::nullopt;
    return eng::civil::Format(*parsed, "yyyy-MM-dd");
}

int TimeCompare(std::string_view _end) {
    // both sides are digit texts of one form, where byte order is date order
    int c = _end.compare(GetSystemTime());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int DateDiff(const eng::CivilTime& dateStart, const eng::CivilTime& dateEnd) {
    return static_cast<int>(DayNumber(dateEnd) - DayNumber(dateStart));
}

std::optional<int> DateDiff(std::string_view startDay, std::string_view endDay) {
    auto start = eng::calendar::ParseLocal(startDay);
    auto end = eng::calendar::ParseLocal(endDay);
    if (!start || !end) return std::nullopt;
    return DateDiff(*start, *end);
}

std::optional<double> DateDiffToSeconds(std::string_view startDay, std::string_view endDay) {
    auto days = DateDiff(startDay, endDay);
    if (!days) return std::nullopt;
    return *days * 86400.0;
}

std::optional<int> GetTimeSpan(std::string_view _end) {
    if (_end.empty()) return 0;
    auto end = eng::calendar::ParseLocal(_end);
    if (!end) return std::nullopt;
    auto endMs = eng::calendar::MillisecondsFromLocal(*end);
    if (!endMs) return std::nullopt;
    return static_cast<int>((*endMs - eng::clock::UtcMilliseconds()) / 1000);
}

std::optional<int> GetTimeSpan(std::string_view _start, std::string_view _end) {
    auto start = eng::calendar::ParseLocal(_start);
    auto end = eng::calendar::ParseLocal(_end);
    if (!start || !end) return std::nullopt;
    auto startMs = eng::calendar::MillisecondsFromLocal(*start);
    auto endMs = eng::calendar::MillisecondsFromLocal(*end);
    if (!startMs || !endMs) return std::nullopt;
    return static_cast<int>((*endMs - *startMs) / 1000);
}

std::optional<std::int64_t> GetTimeStamp(std::string_view _time) {
    auto parsed = eng::calendar::ParseLocal(_time);
    if (!parsed) return std::nullopt;
    std::int64_t ms = eng::civil::MillisecondsSinceEpoch(*parsed);
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(ms) / 1000.0));
}

std::optional<std::string> TimeAddSeconds(int _seconds, std::string_view _time) {
    auto parsed = eng::calendar::ParseLocal(_time);
    if (!parsed) return std::nullopt;
    // clock arithmetic on the reading itself, as a wall clock adds
    std::int64_t ms =
        eng::civil::MillisecondsSinceEpoch(*parsed) + static_cast<std::int64_t>(_seconds) * 1000;
    return eng::civil::Format(eng::civil::FromMillisecondsSinceEpoch(ms), "yyyy-MM-dd HH:mm:ss");
}

std::string SecondToHour(int _second) {
    return eng::CsFormat("{0:D2}:{1:D2}:{2:D2}", _second / 3600, _second % 3600 / 60, _second % 60);
}

std::string SecondToMin(float _second) {
    int whole = static_cast<int>(_second);
    return eng::CsFormat("{0:D2}:{1:D2}", whole / 60, whole % 60);
}

std::string ConvertCountToTime(int numberOfA) {
    if (numberOfA < 60) return eng::CsFormat("{0}m", numberOfA);
    if (numberOfA % 60 == 0) return eng::CsFormat("{0}h", numberOfA / 60);
    return eng::CsFormat("{0}h {1}m", numberOfA / 60, numberOfA % 60);
}

}  // namespace Orvane::Utils
