#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/civil_time.h"

namespace Quenra::UI::Util {

// The game's clock: Unix stamps from the device clock, the server-corrected clock
// (last server stamp plus the monotonic time elapsed since), local day and week
// boundaries in the device's time zone, once-a-day flags in the store, and the
// countdown texts. A day stamp is the stamp of a local midnight; weeks start on
// Monday.
class TimerUtil {
public:
    static constexpr int DailyTimeSceond = 86400;
    static constexpr int WeeklyTimeSceond = 604800;
    static constexpr std::string_view DT = "D";
    static constexpr std::string_view HT = "H";
    static constexpr std::string_view MT = "M";
    static constexpr std::string_view ST = "S";

    // Device clock. Stamps round to the nearest unit, halves to the even one.
    static std::int64_t GetTimeStamp(bool onlySeconds);
    static eng::CivilTime GetFromTimeStamp(std::int64_t timeStamp, bool onlySeconds);
    // The reading's distance from 1970-01-01 00:00 with no zone applied.
    static std::int64_t GetTimeStampFromDateTime(const eng::CivilTime& dateTime, bool onlySeconds);
    static std::int64_t GetCurrentDateStamp();
    static std::int64_t GetNextDayZeroTimeStamp();
    static std::int64_t GetCurrentDayRemainSeconds();
    // Sunday 0 .. Saturday 6.
    static int GetCurrentDayOfWeek();
    static std::int64_t GetCurrentWeekMondayTimeStamp();
    // day 1 is Monday .. 7 Sunday of this week.
    static std::int64_t GetZeroTimeStampDayOfWeek(int day);
    // None (and logged) unless start < end.
    static std::optional<std::array<std::int64_t, 2>> GetZeroTimeStampRange(int start, int end);
    static std::string GetDateTimeFormatJson(const eng::CivilTime& dateTime);
    static bool IsToday(std::string_view key);
    static void SetToday(std::string_view key);

    // Server clock. A reply gives its stamp, then in the same frame its zone-less date
    // text: the stamp is the server time and the text is kept as the server date. A text
    // on its own (a date typed for testing) is read as local time and sets the clock.
    //
    // Only a server time within the years 2000 to 2200 is taken; any other is refused
    // (logged, false) and the clock stands. 0 forgets the server time.
    static constexpr std::int64_t kEarliestServerTime = 946684800;  // 2000-01-01 00:00 UTC
    static constexpr std::int64_t kLatestServerTime = 7258118399;   // 2199-12-31 23:59:59 UTC
    static bool IsSaneServerTime(std::int64_t time);
    static bool SetServerTimeStamp(std::int64_t time);
    // False, logged and nothing changed when the text is not a date-time of those years.
    static bool SetServerDateTime(std::string_view str);
    static std::int64_t GetServerTimeStamp(bool onlySeconds);
    // Whether a server time (or a date typed for testing) has come; before one the
    // server clock reads the device's.
    static bool HasServerTime();
    // A UTC reading.
    static eng::CivilTime GetServerDateTime(bool onlySeconds);
    // "yyyy-MM-dd" of the last server date-time text; the device date before one came.
    static std::string GetServerDateTimeString();
    // Local midnight that begins the server clock's local date: the player's day.
    static std::int64_t GetServerDateZeroStamp();

    // Countdowns, from seconds.
    static void OutCountDownTime(std::int64_t time, std::int64_t& d, std::int64_t& h, std::int64_t& m,
                                 std::int64_t& s);
    static std::string GetCountDownTimeStr(std::int64_t time, bool showTip);
    static std::string GetCountDownTime_Colon_Two(std::int64_t time);
    static std::string GetCountDownTime_Colon_Three(std::int64_t time);
    static std::string GetCountDownTime_Letter_Two(std::int64_t time);
    static std::string GetCountDownTime_Letter_Three(std::int64_t time);
    static std::string GetCountDownTime_GuestFormat_1(std::int64_t time);
    static std::string GetCountDownTime_GuestFormat_2(std::int64_t time);
    static std::string GetCountDownTime_Minute_Second(std::int64_t time);
    static std::string FormatRemainingPassTime(std::chrono::seconds remainingPassTime, int detailLevel);
};

}  // namespace Quenra::UI::Util
