#include "framework/time/timer_util.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/loop/loop.h"
#include "engine/storage/store.h"
#include "engine/system/calendar.h"
#include "engine/system/clock.h"
#include "framework/time/zone_test_fixture.h"

namespace Quenra::UI::Util {
namespace {

using namespace time_testing;

using TimeTest = ZoneTest;

TEST_F(TimeTest, StampsRoundHalvesToTheEvenNeighbour) {
    struct Case {
        std::int64_t micros;
        std::int64_t seconds;
        std::int64_t millis;
    };
    const Case cases[] = {
        {1000500000, 1000, 1000500}, {1001500000, 1002, 1001500}, {1000499999, 1000, 1000500},
        {1000000500, 1000, 1000000}, {1000001500, 1000, 1000002},
    };
    for (const auto& c : cases) {
        eng::clock::SetFake(c.micros);
        EXPECT_EQ(TimerUtil::GetTimeStamp(true), c.seconds) << c.micros;
        EXPECT_EQ(TimerUtil::GetTimeStamp(false), c.millis) << c.micros;
    }
}

TEST_F(TimeTest, DayAndWeekBoundariesAreLocalMidnights) {
    struct Case {
        const char* name;
        std::int64_t now;
        std::int64_t today;
        int weekday;
        std::int64_t monday;
    };
    const Case cases[] = {
        {"Sunday afternoon", kSundayMidnight + 15 * kHour, kSundayMidnight, 0, kSundayMidnight - 6 * kDay},
        // 03:00 local is still the previous day in UTC
        {"Monday 03:00", kSundayMidnight + kDay + 3 * kHour, kSundayMidnight + kDay, 1,
         kSundayMidnight + kDay},
        {"Saturday last second", kSundayMidnight - 1, kSundayMidnight - kDay, 6, kSundayMidnight - 6 * kDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        At(c.now);
        EXPECT_EQ(TimerUtil::GetCurrentDateStamp(), c.today);
        EXPECT_EQ(TimerUtil::GetNextDayZeroTimeStamp(), c.today + kDay);
        EXPECT_EQ(TimerUtil::GetCurrentDayOfWeek(), c.weekday);
        EXPECT_EQ(TimerUtil::GetCurrentWeekMondayTimeStamp(), c.monday);
        EXPECT_EQ(TimerUtil::GetZeroTimeStampDayOfWeek(7), c.monday + 6 * kDay);
        auto range = TimerUtil::GetZeroTimeStampRange(2, 5);
        ASSERT_TRUE(range);
        EXPECT_EQ((*range)[0], c.monday + kDay);
        EXPECT_EQ((*range)[1], c.monday + 4 * kDay);
    }
}

// A day of a clock change lasts 23 or 25 hours: the boundaries are midnights of the
// calendar, not multiples of 86400 s.
TEST_F(TimeTest, DayAndWeekBoundariesHoldAcrossClockChanges) {
    struct Case {
        const char* name;
        const char* zone;
        std::int64_t now, today, next, monday, sunday;
    };
    const Case cases[] = {
        // New York: 2024-03-10 has 23 hours, 2024-11-03 25
        {"spring forward", "EST5EDT,M3.2.0,M11.1.0", 1710086400, 1710046800, 1710129600, 1709528400, 1710046800},
        {"fall back", "EST5EDT,M3.2.0,M11.1.0", 1730653200, 1730606400, 1730696400, 1730088000, 1730606400},
        // Jerusalem goes forward on Friday 2024-03-29, in the middle of the week
        {"mid-week change", "IST-2IDT,M3.4.4/26,M10.5.0", 1711789200, 1711746000, 1711832400, 1711317600,
         1711832400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InZone(c.zone);
        At(c.now);
        EXPECT_EQ(TimerUtil::GetCurrentDateStamp(), c.today);
        EXPECT_EQ(TimerUtil::GetNextDayZeroTimeStamp(), c.next);
        EXPECT_EQ(TimerUtil::GetCurrentDayRemainSeconds(), c.next - c.now + 1);
        EXPECT_EQ(TimerUtil::GetCurrentWeekMondayTimeStamp(), c.monday);
        EXPECT_EQ(TimerUtil::GetZeroTimeStampDayOfWeek(1), c.monday);
        EXPECT_EQ(TimerUtil::GetZeroTimeStampDayOfWeek(7), c.sunday);
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(eng::calendar::LocalFromStamp(TimerUtil::GetZeroTimeStampDayOfWeek(day)).hour, 0) << day;
        }
    }
}

TEST_F(TimeTest, RemainingSecondsOfTheDayCountTheLastOneTwice) {
    At(kSundayMidnight - 1);
    EXPECT_EQ(TimerUtil::GetCurrentDayRemainSeconds(), 2);
    At(kSundayMidnight);
    EXPECT_EQ(TimerUtil::GetCurrentDayRemainSeconds(), kDay + 1);
}

TEST_F(TimeTest, TheDayTurnsAtMidnightNotAtTheSecondRoundedUpToIt) {
    // Saturday 23:59:59.6: the stamp in seconds rounds up to Sunday 00:00, the date does not
    eng::clock::SetFake(kSundayMidnight * 1000000 - 400000);
    EXPECT_EQ(TimerUtil::GetCurrentDateStamp(), kSundayMidnight - kDay);
    EXPECT_EQ(TimerUtil::GetCurrentDayOfWeek(), 6);
    EXPECT_EQ(TimerUtil::GetCurrentWeekMondayTimeStamp(), kSundayMidnight - 6 * kDay);
    EXPECT_EQ(TimerUtil::GetCurrentDayRemainSeconds(), 1);
    // a flag set then belongs to Saturday, so Sunday's is still to be taken
    TimerUtil::SetToday("sign");
    EXPECT_TRUE(TimerUtil::IsToday("sign"));
    At(kSundayMidnight);
    EXPECT_FALSE(TimerUtil::IsToday("sign"));
}

TEST_F(TimeTest, AWeekRangeNeedsItsStartBeforeItsEnd) {
    At(kSundayMidnight);
    EXPECT_FALSE(TimerUtil::GetZeroTimeStampRange(3, 3));
    EXPECT_FALSE(TimerUtil::GetZeroTimeStampRange(5, 2));
    EXPECT_EQ(Log().Count("QuenraLogger - 暂不支持"), 2);
}

TEST_F(TimeTest, ServerClockRunsOnFromTheLastServerStampWithTheTimeElapsed) {
    const std::int64_t device = kSundayMidnight + 10 * kHour;
    At(device);
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), device);
    EXPECT_EQ(TimerUtil::GetServerDateTimeString(), "2024-03-10");

    TimerUtil::SetServerTimeStamp(device + 3600);
    eng::clock::AdvanceFake(10250000);
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), device + 3610);
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(false), (device + 3610) * 1000 + 250);
    // with a stamp alone, the date is the server clock's own local date
    TimerUtil::SetServerTimeStamp(device + kDay);
    EXPECT_EQ(TimerUtil::GetServerDateTimeString(), "2024-03-11");
    // a date text is kept as received and does not run on
    ASSERT_TRUE(TimerUtil::SetServerDateTime("2024-03-20 23:59:59"));
    eng::clock::AdvanceFake(kDay * 1000000);
    EXPECT_EQ(TimerUtil::GetServerDateTimeString(), "2024-03-20");
}

// The reply's text is a zone-less reading of the server's own zone; read here it would
// put the clock off by the difference between the zones.
TEST_F(TimeTest, AReplysStampIsTheServerTimeAndItsDateTextOnlyTheServerDate) {
    const std::int64_t serverNow = 1709600400;  // 2024-03-05 01:00 UTC, 09:00 at the backend
    struct Case {
        const char* zone;
        std::int64_t deviceOffset;  // how far the device clock is off
    };
    const Case cases[] = {{"CST-8", 0}, {"EST5", 0}, {"EST5", -300}, {"UTC0", 7200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        InZone(c.zone);
        At(serverNow + c.deviceOffset);
        TimerUtil::SetServerTimeStamp(serverNow);
        ASSERT_TRUE(TimerUtil::SetServerDateTime("2024-03-05 09:00:00"));
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), serverNow);
        EXPECT_EQ(TimerUtil::GetServerDateTimeString(), "2024-03-05");
        eng::clock::AdvanceFake(5 * 1000000);
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), serverNow + 5);
    }
}

TEST_F(TimeTest, ADateTextOnItsOwnSetsTheServerClockFromThatMoment) {
    const std::int64_t typed = 1709600400;  // "2024-03-05 09:00:00" here at UTC+8
    // from a fresh start
    At(kSundayMidnight);
    ASSERT_TRUE(TimerUtil::SetServerDateTime("2024-03-05 09:00:00"));
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), typed);
    eng::clock::AdvanceFake(10 * 1000000);
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), typed + 10);
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(false), (typed + 10) * 1000);

    // typed an hour after a reply's stamp, on a later frame
    TimerUtil::SetServerTimeStamp(kSundayMidnight);
    eng::clock::AdvanceFake(kHour * 1000000);
    eng::loop::Step(kFrame);
    ASSERT_TRUE(TimerUtil::SetServerDateTime("2024-03-05 09:00:00"));
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), typed);
    EXPECT_EQ(TimerUtil::GetServerDateTimeString(), "2024-03-05");
}

TEST_F(TimeTest, SettingTheDeviceClockDoesNotMoveTheServerClock) {
    At(kSundayMidnight);
    TimerUtil::SetServerTimeStamp(kSundayMidnight + 100);
    eng::clock::AdvanceFake(7 * 1000000);
    for (const std::int64_t device : {kSundayMidnight + 3 * kDay, kSundayMidnight - kDay}) {
        At(device);
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), kSundayMidnight + 107) << device;
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(false), (kSundayMidnight + 107) * 1000) << device;
    }
}

TEST_F(TimeTest, ServerDateTextIsALocalReadingAndTheServerDayIsItsLocalDate) {
    At(kSundayMidnight);
    struct Case {
        const char* text;
        std::int64_t stamp;
        const char* date;
        std::int64_t zero;
    };
    const Case cases[] = {
        // 03:00 local is 19:00 UTC of the day before: the day is still the local one
        {"2024-03-05 03:00:00", 1709578800, "2024-03-05", 1709568000},
        {"2024-03-05 09:00:00", 1709600400, "2024-03-05", 1709568000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TimerUtil::SetServerTimeStamp(0);
        ASSERT_TRUE(TimerUtil::SetServerDateTime(c.text));
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), c.stamp);
        EXPECT_EQ(TimerUtil::GetServerDateTimeString(), c.date);
        EXPECT_EQ(TimerUtil::GetServerDateZeroStamp(), c.zero);
    }
    for (const char* bad : {"not a date", "2024-02-30 10:00:00", ""}) {
        EXPECT_FALSE(TimerUtil::SetServerDateTime(bad)) << bad;
        EXPECT_TRUE(Log().Contains(std::string("SetServerDateTime: not a date-time: ") + bad)) << bad;
    }
    EXPECT_EQ(TimerUtil::GetServerDateTimeString(), "2024-03-05");
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), 1709600400);
}

// The day a player lives in is the local date of the server clock. Taking the server's UTC
// date instead turned the day at 08:00 in UTC+8 and at 19:00 the evening before in UTC-5.
TEST_F(TimeTest, TheServerDayIsTheLocalDateOfTheServerClock) {
    struct Case {
        const char* name;
        const char* zone;
        std::int64_t server;
        std::int64_t zero;
    };
    const Case cases[] = {
        // 2024-03-05 07:00 at UTC+8 (23:00 UTC the day before)
        {"UTC+8 early morning", "CST-8", 1709593200, 1709568000},
        // 2024-03-05 20:00 at UTC-5 (01:00 UTC the day after)
        {"UTC-5 evening", "EST5", 1709686800, 1709614800},
        // 2024-03-10 23:30 in New York, the day of the spring change (03:30 UTC the day after)
        {"New York, spring change day", "EST5EDT,M3.2.0,M11.1.0", 1710127800, 1710046800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InZone(c.zone);
        At(c.server - 5 * kDay);
        ASSERT_TRUE(TimerUtil::SetServerTimeStamp(c.server));
        EXPECT_EQ(TimerUtil::GetServerDateZeroStamp(), c.zero);
    }
}

// A server time is taken only between 2000 and 2200: anything else is a broken or hostile
// reply, and running the clock from it overflowed the millisecond stamp.
TEST_F(TimeTest, AServerTimeOutsideTheYears2000To2200IsRefusedAndTheClockStands) {
    At(kSundayMidnight);
    ASSERT_TRUE(TimerUtil::SetServerTimeStamp(kSundayMidnight + 3600));
    for (const std::int64_t bad :
         {std::int64_t{946684799}, std::int64_t{7258118400}, std::int64_t{9'300'000'000'000'000}, INT64_MAX,
          std::int64_t{-1}, INT64_MIN}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(TimerUtil::SetServerTimeStamp(bad));
        EXPECT_TRUE(Log().Contains("server time refused: " + std::to_string(bad)));
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), kSundayMidnight + 3600);
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(false), (kSundayMidnight + 3600) * 1000);
    }
    // Shanghai readings of the moments just outside the bounds
    for (const char* bad : {"2000-01-01 07:59:59", "2200-01-01 08:00:00", "9999-12-31 00:00:00"}) {
        EXPECT_FALSE(TimerUtil::SetServerDateTime(bad)) << bad;
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), kSundayMidnight + 3600) << bad;
    }
    for (const std::int64_t good : {std::int64_t{946684800}, std::int64_t{7258118399}}) {
        EXPECT_TRUE(TimerUtil::SetServerTimeStamp(good)) << good;
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), good);
        EXPECT_GT(TimerUtil::GetServerDateZeroStamp(), good - 2 * 86400);
    }
    EXPECT_TRUE(TimerUtil::SetServerTimeStamp(0));  // forgets the server time
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), kSundayMidnight);
}

TEST_F(TimeTest, AFreshWorldHasNoServerTime) {
    At(kSundayMidnight);
    TimerUtil::SetServerTimeStamp(kSundayMidnight + 99999);
    TearDown();
    SetUp();
    At(kSundayMidnight);
    EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), kSundayMidnight);
}

TEST_F(TimeTest, OnceADayFlagsHoldUntilTheNextLocalMidnight) {
    At(kSundayMidnight + 23 * kHour);
    EXPECT_FALSE(TimerUtil::IsToday("sign"));
    TimerUtil::SetToday("sign");
    EXPECT_TRUE(TimerUtil::IsToday("sign"));
    EXPECT_FALSE(TimerUtil::IsToday("other"));
    EXPECT_EQ(eng::storage::Default().GetString("today_sign"), std::to_string(kSundayMidnight));
    At(kSundayMidnight + kDay - 1);
    EXPECT_TRUE(TimerUtil::IsToday("sign"));
    At(kSundayMidnight + kDay);
    EXPECT_FALSE(TimerUtil::IsToday("sign"));
}

TEST_F(TimeTest, CountdownTexts) {
    struct Case {
        std::int64_t t;
        const char *colon2, *colon3, *letter2, *letter3, *guest1, *guest2, *minSec, *tip, *plain;
    };
    const Case cases[] = {
        {0, "00:00", "00:00:00", "0S", "0S", "00:00", "00:00:00", "0m0s", "0m", "0"},
        {59, "00:59", "00:00:59", "59S", "59S", "00:59", "00:00:59", "0m59s", "0m59s", "0:59"},
        {120, "02:00", "00:02:00", "2M", "2M0S", "02:00", "00:02:00", "2m0s", "2m", "2"},
        {3600, "01:00", "01:00:00", "1H", "1H0M", "1H", "01:00:00", "0m0s", "1h", "1"},
        {3661, "01:01", "01:01:01", "1H1M", "1H1M1S", "1H1M", "01:01:01", "1m1s", "1h1m", "1:1"},
        {86400, "01:00", "01:00:00", "1D", "1D0H", "1D", "1D0H", "0m0s", "1d", "1"},
        {90061, "01:01", "01:01:01", "1D1H", "1D1H1M", "1D1H", "1D1H1M", "1m1s", "1d1h", "1:1"},
        {1000000, "11:13", "11:13:46", "11D13H", "11D13H46M", "11D13H", "11D13H46M", "46m40s", "11d13h",
         "11:13"},
        // the split forms count a negative time as 0; the plain form uses it as it is
        {-5, "00:00", "00:00:00", "0S", "0S", "00:00", "00:00:00", "0m0s", "0m-5s", "0:-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(TimerUtil::GetCountDownTime_Colon_Two(c.t), c.colon2);
        EXPECT_EQ(TimerUtil::GetCountDownTime_Colon_Three(c.t), c.colon3);
        EXPECT_EQ(TimerUtil::GetCountDownTime_Letter_Two(c.t), c.letter2);
        EXPECT_EQ(TimerUtil::GetCountDownTime_Letter_Three(c.t), c.letter3);
        EXPECT_EQ(TimerUtil::GetCountDownTime_GuestFormat_1(c.t), c.guest1);
        EXPECT_EQ(TimerUtil::GetCountDownTime_GuestFormat_2(c.t), c.guest2);
        EXPECT_EQ(TimerUtil::GetCountDownTime_Minute_Second(c.t), c.minSec);
        EXPECT_EQ(TimerUtil::GetCountDownTimeStr(c.t, true), c.tip);
        EXPECT_EQ(TimerUtil::GetCountDownTimeStr(c.t, false), c.plain);
    }
}

TEST_F(TimeTest, PassTimeShowsAsManyUnitsAsTheDetailLevelAsks) {
    using std::chrono::seconds;
    struct Case {
        std::int64_t span;
        int level;
        const char* text;
    };
    const std::int64_t full = 2 * kDay + 3 * kHour + 4 * 60 + 5;
    const Case cases[] = {
        {full, 0, "2D"},
        {full, 1, "2D"},
        {full, 2, "2D 3H"},
        {full, 3, "2D 3H 4M"},
        {full, 4, "2D 3H 4M 05S"},
        {full, 9, "2D 3H 4M 05S"},
        {3 * kHour + 5, 3, "3H 0M 05S"},
        {3 * kHour + 5, 2, "3H 0M"},
        {245, 1, "4M"},
        {245, 2, "4M 05S"},
        {5, 4, "05S"},
        {-5, 4, "-05S"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimerUtil::FormatRemainingPassTime(seconds(c.span), c.level), c.text)
            << c.span << "/" << c.level;
    }
}

TEST_F(TimeTest, StampsAndReadingsConvert) {
    const std::int64_t ms = (kSundayMidnight + 15 * kHour + 4 * kMinute + 5) * 1000 + 678;
    EXPECT_EQ(TimerUtil::GetDateTimeFormatJson(TimerUtil::GetFromTimeStamp(ms, false)), "2024-03-10 15:04:05");
    // a reading converts with no zone applied
    eng::CivilTime reading{1970, 1, 2, 0, 0, 1, 500};
    EXPECT_EQ(TimerUtil::GetTimeStampFromDateTime(reading, false), 86401500);
    EXPECT_EQ(TimerUtil::GetTimeStampFromDateTime(reading, true), 86402);  // 86401.5 to the even 86402
    EXPECT_EQ(TimerUtil::GetFromTimeStamp(0, true), (eng::CivilTime{1970, 1, 1, 8, 0, 0, 0}));
}

}  // namespace
}  // namespace Quenra::UI::Util
