#include "framework/time/date_extension.h"

#include "engine/system/calendar.h"
#include "engine/system/clock.h"

namespace Orvane {

std::int64_t DateExtension::TimeStamp(const std::any&) {
    return eng::clock::UtcMilliseconds();
}

eng::CivilTime DateExtension::DateTime(std::int64_t timeStamp) {
    return eng::calendar::LocalFromMilliseconds(timeStamp);
}

std::string DateExtension::StampToYMDcn(std::int64_t timeStamp) {
    return eng::calendar::FormatLocalMilliseconds(timeStamp, "yyyy年MM月dd日");
}

std::string DateExtension::StampToYMD(std::int64_t timeStamp) {
    return eng::calendar::FormatLocalMilliseconds(timeStamp, "yyyy/MM/dd");
}

std::string DateExtension::StampToYMDHMScn(std::int64_t timeStamp) {
    return eng::calendar::FormatLocalMilliseconds(timeStamp, "yyyy年MM月dd日 HH时mm分ss秒");
}

std::string DateExtension::StampToYMDHMS(std::int64_t timeStamp) {
    return eng::calendar::FormatLocalMilliseconds(timeStamp, "yyyy/MM/dd HH:mm:ss");
}

std::string DateExtension::GetTimeStrType(std::int64_t time, int index) {
    if (index == 1) return eng::calendar::FormatLocalMilliseconds(time, "yyyy/MM/dd HH:mm:ss");
    if (index == 0) return eng::calendar::FormatLocalMilliseconds(time, "MM/dd HH:mm");
    return {};
}

std::string DateExtension::SecoundToDHMS(int second) {
    int days = second / oneDayS;
    int rest = second % oneDayS;
    int hours = rest / oneHourS;
    int minutes = rest % oneHourS / oneMinuteS;
    int seconds = second % oneMinuteS;
    std::string text;
    if (days != 0) text += std::to_string(days) + "天";
    if (hours != 0) text += Pad(hours, 2) + "时";
    if (minutes != 0) text += Pad(minutes, 2) + "分";
    return text + Pad(seconds, 2) + "秒";
}

std::string DateExtension::Pad(int num, int len) {
    std::string text = std::to_string(num);
    if (static_cast<int>(text.size()) < len) text.insert(0, static_cast<std::size_t>(len) - text.size(), '0');
    return text;
}

}  // namespace Orvane
