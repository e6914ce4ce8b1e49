#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/civil_time.h"

// The date and duration helpers of the game's toolbox, on the device clock.
// Texts that are no date-time give none.
namespace Orvane::Utils {

std::string GetSystemTime();
std::string GetSystemDay();
std::string GetFloorHour();
std::optional<std::string> SystimeToDay(std::string_view time);
// Negative, 0 or positive as _end sorts before, with or after the device time text.
int TimeCompare(std::string_view _end);
int DateDiff(const eng::CivilTime& dateStart, const eng::CivilTime& dateEnd);
std::optional<int> DateDiff(std::string_view startDay, std::string_view endDay);
std::optional<double> DateDiffToSeconds(std::string_view startDay, std::string_view endDay);
// Seconds from now to _end, truncated; 0 for an empty text.
std::optional<int> GetTimeSpan(std::string_view _end);
std::optional<int> GetTimeSpan(std::string_view _start, std::string_view _end);
// The reading's Unix seconds with no zone applied, rounded.
std::optional<std::int64_t> GetTimeStamp(std::string_view _time);
std::optional<std::string> TimeAddSeconds(int _seconds, std::string_view _time);
std::string SecondToHour(int _second);
std::string SecondToMin(float _second);
// 45 -> "45m", 120 -> "2h", 125 -> "2h 5m".
std::string ConvertCountToTime(int numberOfA);

}  // namespace Orvane::Utils
