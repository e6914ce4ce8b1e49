#include "framework/time/event_calendar.h"

#include <algorithm>
#include <string>

#include "engine/core/civil_time.h"
#include "engine/system/calendar.h"
#include "framework/core/quenra_logger.h"
#include "framework/time/timer_util.h"

namespace Quenra::UI::Util {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Monday 0 .. Sunday 6
int DaysSinceMonday(std::int64_t stamp) { return (eng::calendar::LocalWeekday(stamp) + 6) % 7; }

std::int64_t FirstOfMonth(int year, int month) {
    const eng::CivilTime first{year, month, 1, 0, 0, 0, 0};
    // a midnight skipped by a clock change is read past the jump, still on that date
    return eng::calendar::StampFromLocal(first).value_or(eng::civil::SecondsSinceEpoch(first));
}

std::int64_t MonthsAfter(std::int64_t stamp, int months) {
    const eng::CivilTime t = eng::calendar::LocalFromStamp(stamp);
    const int index = t.year * 12 + (t.month - 1) + months;
    return FirstOfMonth(index / 12, index % 12 + 1);
}

// The local reading of `stamp` moved by whole days or months, its time of day kept.
std::int64_t ShiftReading(std::int64_t stamp, int days, int months) {
    eng::CivilTime t = eng::calendar::LocalFromStamp(stamp);
    if (months != 0) {
        const int index = t.year * 12 + (t.month - 1) + months;
        t.year = index / 12;
        t.month = index % 12 + 1;
        t.day = std::min(t.day, eng::civil::DaysInMonth(t.year, t.month));
    }
    if (days != 0) {
        const eng::CivilTime d = eng::civil::DateFromDays(eng::civil::DaysFromDate(t.year, t.month, t.day) + days);
        t.year = d.year;
        t.month = d.month;
        t.day = d.day;
    }
    return eng::calendar::StampFromLocal(t).value_or(stamp + days * 86400LL + months * 31LL * 86400LL);
}

}  // namespace

std::int64_t EventCalendar::Now() { return FloorDiv(TimerUtil::GetServerTimeStamp(false), 1000); }

std::int64_t EventCalendar::LocalMidnight(std::int64_t stamp) { return eng::calendar::LocalMidnight(stamp); }

std::int64_t EventCalendar::NextLocalMidnight(std::int64_t stamp) {
    return eng::calendar::LocalMidnightDaysAfter(stamp, 1);
}

std::int64_t EventCalendar::WeekMonday(std::int64_t stamp) { return WeekdayMidnight(stamp, 1); }

std::int64_t EventCalendar::WeekdayMidnight(std::int64_t stamp, int day) {
    day = std::clamp(day, 1, 7);
    return eng::calendar::LocalMidnightDaysAfter(stamp, day - 1 - DaysSinceMonday(stamp));
}

std::int64_t EventCalendar::MonthStart(std::int64_t stamp) { return MonthsAfter(stamp, 0); }

std::int64_t EventCalendar::NextMonthStart(std::int64_t stamp) { return MonthsAfter(stamp, 1); }

std::int64_t EventCalendar::PeriodEnd(EventPeriod period, std::int64_t now) {
    switch (period.kind) {
        case EventPeriod::Kind::Daily:
            return NextLocalMidnight(now);
        case EventPeriod::Kind::Weekly:
            return eng::calendar::LocalMidnightDaysAfter(now, 7 - DaysSinceMonday(now));
        case EventPeriod::Kind::Monthly:
            return NextMonthStart(now);
        case EventPeriod::Kind::Span:
            break;
    }
    return now + std::max<std::int64_t>(period.seconds, 0);
}

std::int64_t EventCalendar::OnePeriodAfter(EventPeriod period, std::int64_t now) {
    switch (period.kind) {
        case EventPeriod::Kind::Daily:
            return ShiftReading(now, 1, 0);
        case EventPeriod::Kind::Weekly:
            return ShiftReading(now, 7, 0);
        case EventPeriod::Kind::Monthly:
            return ShiftReading(now, 0, 1);
        case EventPeriod::Kind::Span:
            break;
    }
    return now + std::max<std::int64_t>(period.seconds, 0);
}

bool EventCalendar::IsStale(std::int64_t end, EventPeriod period, std::int64_t now) {
    return end > OnePeriodAfter(period, now);
}

bool EventCalendar::IsDue(std::int64_t end, EventPeriod period, std::int64_t now) {
    return end <= now || IsStale(end, period, now);
}

bool EventCalendar::Settle(std::int64_t& end, EventPeriod period, std::int64_t now) {
    if (!IsDue(end, period, now)) return false;
    if (IsStale(end, period, now)) {
        Quenra::Utils::QuenraLogger::LogWarning(
            "EventCalendar", "period end " + std::to_string(end) + " lies more than one period after " +
                                 std::to_string(now) + ": a clock ran ahead; the period starts again now");
    }
    end = PeriodEnd(period, now);
    return true;
}

}  // namespace Quenra::UI::Util
