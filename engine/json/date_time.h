#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A calendar date and time of day, without a time zone, covering 0001-01-01 00:00:00 to
// 9999-12-31 23:59:59 in the proleptic Gregorian calendar, to the second. Records keep
// "never" as Min(), which lies far before any Unix stamp, so it is a value of its own
// rather than a time_t.
class DateTime {
public:
    constexpr DateTime() = default;

    static constexpr DateTime Min() { return DateTime(0); }
    static constexpr DateTime Max() { return DateTime(kMaxSeconds); }

    // Nothing when a field is out of range (month 13, 30 February, year 0 or 10000).
    static std::optional<DateTime> FromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0);
    // Seconds since 0001-01-01 00:00:00; nothing outside the covered range.
    static std::optional<DateTime> FromSeconds(std::int64_t secondsSinceYearOne);
    // Unix seconds read as UTC; nothing outside the covered range.
    static std::optional<DateTime> FromUnixSeconds(std::int64_t unixSeconds);

    // Reads "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DD HH:MM:SS"; a date alone means midnight;
    // fractions of a second are dropped, a trailing "Z" is allowed.
    static std::optional<DateTime> Parse(std::string_view text);

    // "YYYY-MM-DDTHH:MM:SS", the form every record writes.
    std::string ToString() const;

    std::int64_t Seconds() const { return seconds_; }
    std::int64_t ToUnixSeconds() const { return seconds_ - kUnixEpochSeconds; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(seconds_ % 86400 / 3600); }
    int Minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
    int Second() const { return static_cast<int>(seconds_ % 60); }
    // Sunday 0 .. Saturday 6.
    int DayOfWeek() const;

    // Clamped to the covered range rather than wrapping.
    DateTime AddSeconds(std::int64_t seconds) const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

    static constexpr std::int64_t kUnixEpochSeconds = 62135596800;  // 1970-01-01 since 0001-01-01
    static constexpr std::int64_t kMaxSeconds = 315537897599;       // 9999-12-31 23:59:59

private:
    constexpr explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}
    void Civil(int& year, int& month, int& day) const;

    std::int64_t seconds_ = 0;
};

}  // namespace eng
