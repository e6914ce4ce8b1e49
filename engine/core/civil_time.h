#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A calendar reading without a zone: what a clock on the wall shows. The
// proleptic Gregorian calendar, years 1 to 9999.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CivilTime&) const = default;
};

namespace civil {

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValid(const CivilTime& time);

// Days since 1970-01-01 of a date, and back.
std::int64_t DaysFromDate(int year, int month, int day);
CivilTime DateFromDays(std::int64_t days);
// Sunday 0 .. Saturday 6.
int DayOfWeek(int year, int month, int day);

// Seconds from 1970-01-01 00:00 of the reading itself, no zone applied (the
// reading taken as UTC). Milliseconds are dropped here and kept in ...Ms.
std::int64_t SecondsSinceEpoch(const CivilTime& time);
std::int64_t MillisecondsSinceEpoch(const CivilTime& time);
// A stamp before year 1 or after year 9999 reads as the first or last moment of the
// calendar (DateFromDays likewise), so a stamp from outside never gives a false date.
CivilTime FromSecondsSinceEpoch(std::int64_t seconds);
CivilTime FromMillisecondsSinceEpoch(std::int64_t milliseconds);

// Writes the reading in a C#-style date pattern, invariant culture:
//   yyyy yy y  MMMM MMM MM M  dddd ddd dd d  HH H hh h  mm m  ss s
//   f.. F.. (fractions, up to 7)  tt t (AM/PM)  ':' '/' separators
//   'quoted' "quoted" literals, \x escapes one character, anything else is kept
//   (so "yyyy年MM月dd日" works as written).
// A pattern of one letter is a standard form: d "MM/dd/yyyy", t "HH:mm",
// T "HH:mm:ss", g "MM/dd/yyyy HH:mm", G (and an empty pattern)
// "MM/dd/yyyy HH:mm:ss", s "yyyy-MM-ddTHH:mm:ss", u "yyyy-MM-dd HH:mm:ssZ",
// o with seven fraction digits, D/f/F with day and month names, r as RFC 1123,
// M/m "MMMM dd", Y/y "yyyy MMMM". Returns nothing for an unknown one-letter
// form, more than seven fraction letters or an unclosed quote.
std::optional<std::string> Format(const CivilTime& time, std::string_view pattern);

struct Parsed {
    CivilTime time;
    // a text ending in "Z" or "+08:00" names its zone; otherwise the reading is local
    bool hasOffset = false;
    int offsetSeconds = 0;
};

// Reads the usual date-time texts, forgiving about form:
//   2024-03-05  2024/3/5  2024.03.05  03/05/2024 (month first)
//   followed by an optional time after blanks or "T": 14:30, 14:30:15, 14:30:15.250
//   with an optional "AM"/"PM" and an optional zone: Z, +08:00, +0800, -05
// Blanks around the text are ignored. Fails on anything else and on a date
// or time that does not exist (2023-02-29, 24:00).
std::optional<Parsed> Parse(std::string_view text);

}  // namespace civil
}  // namespace eng
