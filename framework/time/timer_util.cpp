#include "framework/time/timer_util.h"

#include <algorithm>

#include "engine/core/cs_format.h"
#include "engine/core/teardown.h"
#include "engine/loop/time.h"
#include "engine/storage/store.h"
#include "engine/system/calendar.h"
#include "engine/system/clock.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/date_utils.h"

namespace Quenra::UI::Util {
namespace {

struct ServerClock {
    std::int64_t serverInitTime = 0;  // server Unix seconds when recorded; 0 = none yet
    // the monotonic clock at that moment: the server clock runs on with it, so setting the
    // device clock moves no server-timed event
    std::int64_t recordedAtMicros = 0;
    eng::CivilTime serverDateTime;
    bool hasDateTime = false;  // a date-time text has been received
    // the frame a numeric stamp came in: its reply's date text follows in that frame and
    // is the same moment in a zone we cannot know, so it must not move the clock
    std::optional<std::int64_t> stampFrame;
    std::int64_t serverTime = 0;
};

std::optional<ServerClock>& Holder() {
    static std::optional<ServerClock> clock;
    return clock;
}

ServerClock& Server() {
    auto& holder = Holder();
    if (!holder) {
        holder.emplace();
        eng::teardown::Register([] { Holder().reset(); });
    }
    return *holder;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// value / unit to the nearest whole, halves to the even neighbour
std::int64_t RoundHalfEven(std::int64_t value, std::int64_t unit) {
    std::int64_t q = FloorDiv(value, unit);
    std::int64_t r = value - q * unit;
    if (2 * r > unit || (2 * r == unit && (q % 2 != 0))) ++q;
    return q;
}

std::int64_t NowSeconds() {
    return TimerUtil::GetTimeStamp(true);
}

// The clock's own second, not rounded: the date turns at midnight, not half a second before it
std::int64_t ClockSeconds() {
    return eng::clock::UtcSeconds();
}

void RecordServerTime(ServerClock& s, std::int64_t time) {
    s.serverInitTime = time;
    s.serverTime = time;
    s.recordedAtMicros = eng::clock::MonotonicMicroseconds();
}

std::string LetterUnits(std::int64_t a, std::string_view ua) {
    return eng::CsFormat("{0:d1}{1}", a, ua);
}
std::string LetterUnits(std::int64_t a, std::string_view ua, std::int64_t b, std::string_view ub) {
    return eng::CsFormat("{0:d1}{1}{2:d1}{3}", a, ua, b, ub);
}
std::string LetterUnits(std::int64_t a, std::string_view ua, std::int64_t b, std::string_view ub,
                        std::int64_t c, std::string_view uc) {
    return eng::CsFormat("{0:d1}{1}{2:d1}{3}{4:d1}{5}", a, ua, b, ub, c, uc);
}

// big unit, then the next one unless it is 0
std::string TwoLetters(std::int64_t a, std::string_view ua, std::int64_t b, std::string_view ub) {
    return b == 0 ? LetterUnits(a, ua) : LetterUnits(a, ua, b, ub);
}
// two units always, then a third unless it is 0
std::string ThreeLetters(std::int64_t a, std::string_view ua, std::int64_t b, std::string_view ub,
                         std::int64_t c, std::string_view uc) {
    return c == 0 ? LetterUnits(a, ua, b, ub) : LetterUnits(a, ua, b, ub, c, uc);
}

struct Parts {
    std::int64_t d = 0, h = 0, m = 0, s = 0;
};

Parts Split(std::int64_t time) {
    Parts p;
    TimerUtil::OutCountDownTime(time, p.d, p.h, p.m, p.s);
    return p;
}

}  // namespace

std::int64_t TimerUtil::GetTimeStamp(bool onlySeconds) {
    return RoundHalfEven(eng::clock::UtcMicroseconds(), onlySeconds ? 1000000 : 1000);
}

eng::CivilTime TimerUtil::GetFromTimeStamp(std::int64_t timeStamp, bool onlySeconds) {
    return onlySeconds ? eng::calendar::LocalFromStamp(timeStamp)
                       : eng::calendar::LocalFromMilliseconds(timeStamp);
}

std::int64_t TimerUtil::GetTimeStampFromDateTime(const eng::CivilTime& dateTime, bool onlySeconds) {
    std::int64_t ms = eng::civil::MillisecondsSinceEpoch(dateTime);
    return onlySeconds ? RoundHalfEven(ms, 1000) : ms;
}

std::int64_t TimerUtil::GetCurrentDateStamp() {
    return eng::calendar::LocalMidnight(ClockSeconds());
}

// Day boundaries go by the calendar: a day of a clock change is not 86400 s long.
std::int64_t TimerUtil::GetNextDayZeroTimeStamp() {
    return eng::calendar::LocalMidnightDaysAfter(ClockSeconds(), 1);
}

std::int64_t TimerUtil::GetCurrentDayRemainSeconds() {
    return std::max<std::int64_t>(0, GetNextDayZeroTimeStamp() - NowSeconds() + 1);
}

int TimerUtil::GetCurrentDayOfWeek() {
    return eng::calendar::LocalWeekday(ClockSeconds());
}

std::int64_t TimerUtil::GetCurrentWeekMondayTimeStamp() {
    return GetZeroTimeStampDayOfWeek(1);
}

std::int64_t TimerUtil::GetZeroTimeStampDayOfWeek(int day) {
    const std::int64_t now = ClockSeconds();
    const int sinceMonday = (eng::calendar::LocalWeekday(now) + 6) % 7;
    return eng::calendar::LocalMidnightDaysAfter(now, static_cast<std::int64_t>(day) - 1 - sinceMonday);
}

std::optional<std::array<std::int64_t, 2>> TimerUtil::GetZeroTimeStampRange(int start, int end) {
    if (start >= end) {
        Quenra::Utils::QuenraLogger::LogError("暂不支持");
        return std::nullopt;
    }
    return std::array<std::int64_t, 2>{GetZeroTimeStampDayOfWeek(start), GetZeroTimeStampDayOfWeek(end)};
}

std::string TimerUtil::GetDateTimeFormatJson(const eng::CivilTime& dateTime) {
    return eng::civil::Format(dateTime, "yyyy-MM-dd HH:mm:ss").value_or("");
}

bool TimerUtil::IsToday(std::string_view key) {
    std::string name = "today_" + std::string(key);
    return eng::storage::Default().GetString(name) == std::to_string(GetCurrentDateStamp());
}

void TimerUtil::SetToday(std::string_view key) {
    std::string name = "today_" + std::string(key);
    auto status = eng::storage::Default().SetString(name, std::to_string(GetCurrentDateStamp()));
    if (!status) Quenra::Utils::QuenraLogger::LogError("TimerUtil", "SetToday " + name + ": " + status.error);
}

bool TimerUtil::IsSaneServerTime(std::int64_t time) {
    return time >= kEarliestServerTime && time <= kLatestServerTime;
}

bool TimerUtil::SetServerTimeStamp(std::int64_t time) {
    auto& s = Server();
    s.stampFrame.reset();
    if (time != 0 && !IsSaneServerTime(time)) {
        Quenra::Utils::QuenraLogger::LogError("TimerUtil", "server time refused: " + std::to_string(time) +
                                                               " lies outside the years 2000 to 2200");
        return false;
    }
    RecordServerTime(s, time);
    if (time > 0) s.stampFrame = eng::Time::FrameCount();
    return true;
}

bool TimerUtil::SetServerDateTime(std::string_view str) {
    auto& s = Server();
    const bool replyText = s.stampFrame == eng::Time::FrameCount();
    s.stampFrame.reset();
    auto local = eng::calendar::ParseLocal(str);
    auto stamp = local ? eng::calendar::StampFromLocal(*local) : std::nullopt;
    if (!stamp) {
        Quenra::Utils::QuenraLogger::LogError("TimerUtil", "SetServerDateTime: not a date-time: " + std::string(str));
        return false;
    }
    if (!IsSaneServerTime(*stamp)) {
        Quenra::Utils::QuenraLogger::LogError(
            "TimerUtil", "SetServerDateTime: refused, outside the years 2000 to 2200: " + std::string(str));
        return false;
    }
    s.serverDateTime = *local;
    s.hasDateTime = true;
    // the text of a reply that also brought its stamp is kept as text only; a text alone
    // (a date typed on the debug page) sets the clock
    if (!replyText) RecordServerTime(s, *stamp);
    return true;
}

bool TimerUtil::HasServerTime() {
    return Server().serverInitTime > 0;
}

std::int64_t TimerUtil::GetServerTimeStamp(bool onlySeconds) {
    auto& s = Server();
    if (s.serverInitTime <= 0) {
        s.serverTime = GetTimeStamp(onlySeconds);
        return s.serverTime;
    }
    const std::int64_t elapsed = eng::clock::MonotonicMicroseconds() - s.recordedAtMicros;
    s.serverTime = onlySeconds ? s.serverInitTime + RoundHalfEven(elapsed, 1000000)
                               : s.serverInitTime * 1000 + RoundHalfEven(elapsed, 1000);
    return s.serverTime;
}

eng::CivilTime TimerUtil::GetServerDateTime(bool onlySeconds) {
    std::int64_t stamp = GetServerTimeStamp(onlySeconds);
    return onlySeconds ? eng::civil::FromSecondsSinceEpoch(stamp)
                       : eng::civil::FromMillisecondsSinceEpoch(stamp);
}

std::string TimerUtil::GetServerDateTimeString() {
    auto& s = Server();
    if (s.serverInitTime <= 0) return Orvane::Utils::GetSystemDay();
    // a stamp without a date text has no date of its own: use the server clock's
    if (!s.hasDateTime) return eng::calendar::FormatLocal(GetServerTimeStamp(true), "yyyy-MM-dd");
    return eng::civil::Format(s.serverDateTime, "yyyy-MM-dd").value_or("");
}

// The player's day is the local date of the server clock, not the server's UTC date (which
// turns at 08:00 in UTC+8). Either way the answer is a local midnight, so stored days stay valid.
std::int64_t TimerUtil::GetServerDateZeroStamp() {
    return eng::calendar::LocalMidnight(FloorDiv(GetServerTimeStamp(false), 1000));
}

void TimerUtil::OutCountDownTime(std::int64_t time, std::int64_t& d, std::int64_t& h, std::int64_t& m,
                                 std::int64_t& s) {
    time = std::max<std::int64_t>(time, 0);
    d = time / DailyTimeSceond;
    h = time % DailyTimeSceond / 3600;
    m = time % 3600 / 60;
    s = time % 60;
}

std::string TimerUtil::GetCountDownTimeStr(std::int64_t time, bool showTip) {
    // from time itself, unclamped
    std::int64_t days = time / 86400;
    std::int64_t hours = time / 3600 - 24 * days;
    std::int64_t minutes = time / 60 - 60 * hours;
    std::int64_t seconds = time - 60 * minutes;
    auto pick = [showTip](std::int64_t a, std::int64_t b, const char* withTip, const char* aloneTip) {
        if (b == 0) return eng::CsFormat(showTip ? aloneTip : "{0:d1}", a);
        return eng::CsFormat(showTip ? withTip : "{0:d1}:{1:d1}", a, b);
    };
    if (time >= 86400) return pick(days, hours, "{0:d1}d{1:d1}h", "{0:d1}d");
    if (time >= 3600) return pick(hours, minutes, "{0:d1}h{1:d1}m", "{0:d1}h");
    return pick(minutes, seconds, "{0:d1}m{1:d1}s", "{0:d1}m");
}

std::string TimerUtil::GetCountDownTime_Colon_Two(std::int64_t time) {
    auto p = Split(time);
    if (p.d > 0) return eng::CsFormat("{0:d2}:{1:d2}", p.d, p.h);
    if (p.h > 0) return eng::CsFormat("{0:d2}:{1:d2}", p.h, p.m);
    return eng::CsFormat("{0:d2}:{1:d2}", p.m, p.s);
}

std::string TimerUtil::GetCountDownTime_Colon_Three(std::int64_t time) {
    auto p = Split(time);
    if (p.d > 0) return eng::CsFormat("{0:d2}:{1:d2}:{2:d2}", p.d, p.h, p.m);
    return eng::CsFormat("{0:d2}:{1:d2}:{2:d2}", p.h, p.m, p.s);
}

std::string TimerUtil::GetCountDownTime_Letter_Two(std::int64_t time) {
    auto p = Split(time);
    if (p.d > 0) return TwoLetters(p.d, DT, p.h, HT);
    if (p.h > 0) return TwoLetters(p.h, HT, p.m, MT);
    if (p.m > 0) return TwoLetters(p.m, MT, p.s, ST);
    return LetterUnits(p.s, ST);
}

std::string TimerUtil::GetCountDownTime_Letter_Three(std::int64_t time) {
    auto p = Split(time);
    if (p.d > 0) return ThreeLetters(p.d, DT, p.h, HT, p.m, MT);
    if (p.h > 0) return ThreeLetters(p.h, HT, p.m, MT, p.s, ST);
    if (p.m > 0) return LetterUnits(p.m, MT, p.s, ST);
    return LetterUnits(p.s, ST);
}

std::string TimerUtil::GetCountDownTime_GuestFormat_1(std::int64_t time) {
    auto p = Split(time);
    if (p.d > 0) return TwoLetters(p.d, DT, p.h, HT);
    if (p.h > 0) return TwoLetters(p.h, HT, p.m, MT);
    return eng::CsFormat("{0:d2}:{1:d2}", p.m, p.s);
}

std::string TimerUtil::GetCountDownTime_GuestFormat_2(std::int64_t time) {
    auto p = Split(time);
    if (p.d > 0) return ThreeLetters(p.d, DT, p.h, HT, p.m, MT);
    return eng::CsFormat("{0:d2}:{1:d2}:{2:d2}", p.h, p.m, p.s);
}

std::string TimerUtil::GetCountDownTime_Minute_Second(std::int64_t time) {
    auto p = Split(time);
    return eng::CsFormat("{0:d1}m{1:d1}s", p.m, p.s);
}

std::string TimerUtil::FormatRemainingPassTime(std::chrono::seconds remainingPassTime, int detailLevel) {
    // parts of a span: a negative span has negative parts
    std::int64_t total = remainingPassTime.count();
    std::int64_t days = total / 86400;
    std::int64_t hours = total / 3600 % 24;
    std::int64_t minutes = total / 60 % 60;
    std::int64_t seconds = total % 60;
    std::string text;
    if (days > 0) {
        text = eng::CsFormat("{0}D", days);
        if (detailLevel < 2) return text;
        text += eng::CsFormat(" {0}H", hours);
        if (detailLevel == 2) return text;
        text += eng::CsFormat(" {0}M", minutes);
        if (detailLevel == 3) return text;
        return text + eng::CsFormat(" {0:D2}S", seconds);
    }
    if (hours > 0) {
        text = eng::CsFormat("{0}H", hours);
        if (detailLevel < 2) return text;
        text += eng::CsFormat(" {0}M", minutes);
        if (detailLevel == 2) return text;
        return text + eng::CsFormat(" {0:D2}S", seconds);
    }
    if (minutes > 0) {
        text = eng::CsFormat("{0}M", minutes);
        if (detailLevel < 2) return text;
        return text + eng::CsFormat(" {0:D2}S", seconds);
    }
    return eng::CsFormat("{0:D2}S", seconds);
}

}  // namespace Quenra::UI::Util
