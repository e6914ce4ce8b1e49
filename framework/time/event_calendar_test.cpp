#include "framework/time/event_calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/system/calendar.h"
#include "engine/system/clock.h"
#include "framework/time/timer_util.h"
#include "framework/time/zone_test_fixture.h"

namespace Quenra::UI::Util {
namespace {

using namespace time_testing;

using CalendarTest = ZoneTest;

constexpr const char* kShanghai = "CST-8";
constexpr const char* kBogota = "EST5";  // UTC-5 all year
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// Every expected moment is written with its own offset, so the answers do not lean on the
// zone code under test.
std::int64_t S(const char* text) {
    auto stamp = eng::calendar::ParseStamp(text);
    EXPECT_TRUE(stamp) << text;
    return stamp.value_or(0);
}

TEST_F(CalendarTest, BoundariesAreDatesOfThePlayersZone) {
    struct Case {
        const char* name;
        const char* zone;
        const char* now;
        const char* today;
        const char* tomorrow;
        const char* monday;
        const char* sunday;
        const char* month;
        const char* nextMonth;
        const char* nextMonday;
    };
    const Case cases[] = {
        {"Shanghai, Sunday afternoon", kShanghai, "2024-03-10 15:00:00 +08:00", "2024-03-10 00:00:00 +08:00",
         "2024-03-11 00:00:00 +08:00", "2024-03-04 00:00:00 +08:00", "2024-03-10 00:00:00 +08:00",
         "2024-03-01 00:00:00 +08:00", "2024-04-01 00:00:00 +08:00", "2024-03-11 00:00:00 +08:00"},
        // still the last day of March in UTC: the local date is what counts
        {"Shanghai, Monday the first before 08:00", kShanghai, "2024-04-01 07:59:00 +08:00",
         "2024-04-01 00:00:00 +08:00", "2024-04-02 00:00:00 +08:00", "2024-04-01 00:00:00 +08:00",
         "2024-04-07 00:00:00 +08:00", "2024-04-01 00:00:00 +08:00", "2024-05-01 00:00:00 +08:00", "2024-04-08 00:00:00 +08:00"},
        // already the first of March in UTC
        {"UTC-5, leap day evening", kBogota, "2024-02-29 20:00:00 -05:00", "2024-02-29 00:00:00 -05:00",
         "2024-03-01 00:00:00 -05:00", "2024-02-26 00:00:00 -05:00", "2024-03-03 00:00:00 -05:00",
         "2024-02-01 00:00:00 -05:00", "2024-03-01 00:00:00 -05:00", "2024-03-04 00:00:00 -05:00"},
        {"UTC-5, New Year's Eve, a Sunday", kBogota, "2023-12-31 23:30:00 -05:00", "2023-12-31 00:00:00 -05:00",
         "2024-01-01 00:00:00 -05:00", "2023-12-25 00:00:00 -05:00", "2023-12-31 00:00:00 -05:00",
         "2023-12-01 00:00:00 -05:00", "2024-01-01 00:00:00 -05:00", "2024-01-01 00:00:00 -05:00"},
        // 23 hours: the day began in standard time and ends in summer time
        {"New York, spring forward", kNewYork, "2024-03-10 12:00:00 -04:00", "2024-03-10 00:00:00 -05:00",
         "2024-03-11 00:00:00 -04:00", "2024-03-04 00:00:00 -05:00", "2024-03-10 00:00:00 -05:00",
         "2024-03-01 00:00:00 -05:00", "2024-04-01 00:00:00 -04:00", "2024-03-11 00:00:00 -04:00"},
        // 25 hours, read in the hour that happens twice
        {"New York, fall back", kNewYork, "2024-11-03 01:30:00 -05:00", "2024-11-03 00:00:00 -04:00",
         "2024-11-04 00:00:00 -05:00", "2024-10-28 00:00:00 -04:00", "2024-11-03 00:00:00 -04:00",
         "2024-11-01 00:00:00 -04:00", "2024-12-01 00:00:00 -05:00", "2024-11-04 00:00:00 -05:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InZone(c.zone);
        const std::int64_t now = S(c.now);
        EXPECT_EQ(EventCalendar::LocalMidnight(now), S(c.today));
        EXPECT_EQ(EventCalendar::NextLocalMidnight(now), S(c.tomorrow));
        EXPECT_EQ(EventCalendar::WeekMonday(now), S(c.monday));
        EXPECT_EQ(EventCalendar::WeekdayMidnight(now, 1), S(c.monday));
        EXPECT_EQ(EventCalendar::WeekdayMidnight(now, 7), S(c.sunday));
        EXPECT_EQ(EventCalendar::MonthStart(now), S(c.month));
        EXPECT_EQ(EventCalendar::NextMonthStart(now), S(c.nextMonth));
        EXPECT_EQ(EventCalendar::PeriodEnd(EventPeriod::Daily(), now), S(c.tomorrow));
        EXPECT_EQ(EventCalendar::PeriodEnd(EventPeriod::Weekly(), now), S(c.nextMonday));
        EXPECT_EQ(EventCalendar::PeriodEnd(EventPeriod::Monthly(), now), S(c.nextMonth));
        // each weekday is a midnight, the days in order
        for (int day = 1; day <= 7; ++day) {
            const std::int64_t midnight = EventCalendar::WeekdayMidnight(now, day);
            const auto local = eng::calendar::LocalFromStamp(midnight);
            EXPECT_EQ(local.hour, 0) << day;
            EXPECT_EQ(eng::calendar::LocalWeekday(midnight), day % 7) << day;
        }
    }
}

TEST_F(CalendarTest, TheWeekEndsOnTheMidnightAfterSundayEvenAcrossAClockChange) {
    InZone(kNewYork);
    // Wednesday before the spring change: the week's end is the Monday after it, 167 hours later
    const std::int64_t now = S("2024-03-06 10:00:00 -05:00");
    EXPECT_EQ(EventCalendar::PeriodEnd(EventPeriod::Weekly(), now), S("2024-03-11 00:00:00 -04:00"));
    EXPECT_EQ(S("2024-03-11 00:00:00 -04:00") - EventCalendar::WeekMonday(now), 7 * kDay - kHour);
}

TEST_F(CalendarTest, NowIsTheServerCorrectedClockNotTheDeviceClock) {
    InZone(kShanghai);
    const std::int64_t server = S("2024-03-10 15:00:00 +08:00");
    At(server);
    ASSERT_TRUE(TimerUtil::SetServerTimeStamp(server));
    // the player sets the device a month ahead
    At(server + 31 * kDay);
    EXPECT_EQ(EventCalendar::Now(), server);
    EXPECT_EQ(EventCalendar::Today(), S("2024-03-10 00:00:00 +08:00"));
    EXPECT_EQ(EventCalendar::ThisMonday(), S("2024-03-04 00:00:00 +08:00"));
    EXPECT_EQ(EventCalendar::ThisMonthStart(), S("2024-03-01 00:00:00 +08:00"));
    // time passing moves it; 0.9 s short of midnight is still the old day
    eng::clock::AdvanceFake((9 * kHour - 1) * 1000000 + 100000);
    EXPECT_EQ(EventCalendar::Today(), S("2024-03-10 00:00:00 +08:00"));
    eng::clock::AdvanceFake(900000);
    EXPECT_EQ(EventCalendar::Today(), S("2024-03-11 00:00:00 +08:00"));
}

TEST_F(CalendarTest, BeforeAnyServerTimeNowIsTheDeviceClock) {
    At(kSundayMidnight + 5);
    EXPECT_EQ(EventCalendar::Now(), kSundayMidnight + 5);
    EXPECT_EQ(EventCalendar::Today(), kSundayMidnight);
}

// An end written while a clock ran ahead lies more than one period off: it counts as due
// and the period starts again from now, whatever the period.
TEST_F(CalendarTest, StaleStampsOfEveryPeriodAreDueAndStartAgainFromNow) {
    const EventPeriod cooldown = EventPeriod::Span(300);
    const EventPeriod cycle = EventPeriod::Span(7 * kDay);
    struct Case {
        const char* name;
        const char* zone;
        EventPeriod period;
        const char* now;
        const char* end;  // stored end; nullptr for 0
        bool due;
        bool stale;
        const char* settled;  // the end after Settle; nullptr when not due
    };
    const Case cases[] = {
        {"daily, fresh", kShanghai, EventPeriod::Daily(), "2024-03-10 15:00:00 +08:00", nullptr, true, false,
         "2024-03-11 00:00:00 +08:00"},
        {"daily, running", kShanghai, EventPeriod::Daily(), "2024-03-10 15:00:00 +08:00",
         "2024-03-11 00:00:00 +08:00", false, false, nullptr},
        {"daily, reached", kShanghai, EventPeriod::Daily(), "2024-03-11 00:00:00 +08:00",
         "2024-03-11 00:00:00 +08:00", true, false, "2024-03-12 00:00:00 +08:00"},
        {"daily, written a week ahead", kShanghai, EventPeriod::Daily(), "2024-03-10 15:00:00 +08:00",
         "2024-03-18 00:00:00 +08:00", true, true, "2024-03-11 00:00:00 +08:00"},
        {"daily, one day ahead", kBogota, EventPeriod::Daily(), "2024-02-29 20:00:00 -05:00",
         "2024-03-02 00:00:00 -05:00", true, true, "2024-03-01 00:00:00 -05:00"},
        // the 25-hour day: the next midnight is 24.5 hours off and still belongs to it
        {"daily, first half hour of a long day", kNewYork, EventPeriod::Daily(), "2024-11-03 00:30:00 -04:00",
         "2024-11-04 00:00:00 -05:00", false, false, nullptr},
        {"daily, the long day's end a day too far", kNewYork, EventPeriod::Daily(), "2024-11-03 00:30:00 -04:00",
         "2024-11-05 00:00:00 -05:00", true, true, "2024-11-04 00:00:00 -05:00"},
        {"weekly, running", kBogota, EventPeriod::Weekly(), "2023-12-31 23:30:00 -05:00",
         "2024-01-01 00:00:00 -05:00", false, false, nullptr},
        {"weekly, a week ahead", kBogota, EventPeriod::Weekly(), "2023-12-27 12:00:00 -05:00",
         "2024-01-08 00:00:00 -05:00", true, true, "2024-01-01 00:00:00 -05:00"},
        {"weekly, across the spring change", kNewYork, EventPeriod::Weekly(), "2024-03-10 12:00:00 -04:00",
         "2024-03-18 00:00:00 -04:00", true, true, "2024-03-11 00:00:00 -04:00"},
        {"monthly, running from the 31st", kShanghai, EventPeriod::Monthly(), "2024-01-31 10:00:00 +08:00",
         "2024-02-01 00:00:00 +08:00", false, false, nullptr},
        {"monthly, a month ahead", kShanghai, EventPeriod::Monthly(), "2024-01-31 10:00:00 +08:00",
         "2024-03-01 00:00:00 +08:00", true, true, "2024-02-01 00:00:00 +08:00"},
        {"monthly, reached in the fall-back month", kNewYork, EventPeriod::Monthly(),
         "2024-11-01 00:00:00 -04:00", "2024-11-01 00:00:00 -04:00", true, false, "2024-12-01 00:00:00 -05:00"},
        {"cool-down, running", kShanghai, cooldown, "2024-03-10 15:00:00 +08:00", "2024-03-10 15:05:00 +08:00",
         false, false, nullptr},
        {"cool-down, a second too far", kShanghai, cooldown, "2024-03-10 15:00:00 +08:00",
         "2024-03-10 15:05:01 +08:00", true, true, "2024-03-10 15:05:00 +08:00"},
        {"7-day cycle, running", kBogota, cycle, "2024-02-29 20:00:00 -05:00", "2024-03-07 20:00:00 -05:00", false,
         false, nullptr},
        {"7-day cycle, a second too far", kBogota, cycle, "2024-02-29 20:00:00 -05:00",
         "2024-03-07 20:00:01 -05:00", true, true, "2024-03-07 20:00:00 -05:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InZone(c.zone);
        const std::int64_t now = S(c.now);
        const std::int64_t stored = c.end ? S(c.end) : 0;
        EXPECT_EQ(EventCalendar::IsDue(stored, c.period, now), c.due);
        EXPECT_EQ(EventCalendar::IsStale(stored, c.period, now), c.stale);
        std::int64_t end = stored;
        EXPECT_EQ(EventCalendar::Settle(end, c.period, now), c.due);
        EXPECT_EQ(end, c.settled ? S(c.settled) : stored);
        EXPECT_EQ(Log().Contains("period end " + std::to_string(stored) + " lies more than one period after " +
                                 std::to_string(now)),
                  c.stale);
    }
}

TEST_F(CalendarTest, APeriodSettledOnceIsNotDueAgainUntilItEnds) {
    InZone(kNewYork);
    std::int64_t end = 0;
    std::int64_t now = S("2024-03-09 22:00:00 -05:00");
    ASSERT_TRUE(EventCalendar::Settle(end, EventPeriod::Daily(), now));
    // the night of the spring change: the day ends at local midnight, 2 hours on
    for (std::int64_t step = 0; step < 2 * kHour; step += 600) {
        EXPECT_FALSE(EventCalendar::Settle(end, EventPeriod::Daily(), now + step)) << step;
    }
    EXPECT_TRUE(EventCalendar::Settle(end, EventPeriod::Daily(), now + 2 * kHour));
    EXPECT_EQ(end, S("2024-03-11 00:00:00 -04:00"));
}

}  // namespace
}  // namespace Quenra::UI::Util
