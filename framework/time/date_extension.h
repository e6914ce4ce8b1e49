#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "engine/core/civil_time.h"

namespace Orvane {

// Millisecond stamps as local date texts, and seconds as a Chinese duration.
class DateExtension {
public:
    static constexpr int oneMinuteS = 60;
    static constexpr int oneHourS = 3600;
    static constexpr int oneDayS = 86400;

    // Now in Unix milliseconds; the argument is ignored.
    static std::int64_t TimeStamp(const std::any& obj = {});
    static eng::CivilTime DateTime(std::int64_t timeStamp);
    static std::string StampToYMDcn(std::int64_t timeStamp);
    static std::string StampToYMD(std::int64_t timeStamp);
    static std::string StampToYMDHMScn(std::int64_t timeStamp);
    static std::string StampToYMDHMS(std::int64_t timeStamp);
    // index 1 "yyyy/MM/dd HH:mm:ss", 0 "MM/dd HH:mm", else "".
    static std::string GetTimeStrType(std::int64_t time, int index);
    // 3661 -> "01时01分01秒", 59 -> "59秒".
    static std::string SecoundToDHMS(int second);
    static std::string Pad(int num, int len);
};

}  // namespace Orvane
