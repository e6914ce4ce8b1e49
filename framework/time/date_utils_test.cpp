#include "framework/time/date_utils.h"

#include <gtest/gtest.h>

#include "framework/time/zone_test_fixture.h"

namespace Orvane::Utils {
namespace {

using namespace Quenra::UI::Util::time_testing;

using DateUtilsTest = ZoneTest;

TEST_F(DateUtilsTest, DateTextsReadTheLocalClock) {
    eng::clock::SetFake(((kSundayMidnight + 15 * kHour + 4 * kMinute + 5) * 1000 + 678) * 1000);
    EXPECT_EQ(GetSystemTime(), "2024-03-10 15:04:05");
    EXPECT_EQ(GetSystemDay(), "2024-03-10");
    EXPECT_EQ(GetFloorHour(), "2024-03-10 15:00:00");
}

TEST_F(DateUtilsTest, ClockReadingsConvertWithoutAZone) {
    EXPECT_EQ(GetTimeStamp("1970-01-02 00:00:01"), 86401);
}

TEST_F(DateUtilsTest, DurationTexts) {
    EXPECT_EQ(ConvertCountToTime(45), "45m");
    EXPECT_EQ(ConvertCountToTime(120), "2h");
    EXPECT_EQ(ConvertCountToTime(125), "2h 5m");
    EXPECT_EQ(SecondToHour(3661), "01:01:01");
    EXPECT_EQ(SecondToHour(360000), "100:00:00");
    EXPECT_EQ(SecondToMin(61.9f), "01:01");
}

TEST_F(DateUtilsTest, DateTextArithmeticOnTheDeviceClock) {
    At(kSundayMidnight + 15 * kHour + 30 * kMinute);
    EXPECT_EQ(GetTimeSpan("2024-03-10 16:30:00"), 3600);
    EXPECT_EQ(GetTimeSpan(""), 0);
    EXPECT_EQ(GetTimeSpan("2024-03-10 15:00:00", "2024-03-10 15:01:30"), 90);
    EXPECT_EQ(DateDiff("2024-03-01 23:00:00", "2024-03-02 01:00:00"), 1);
    EXPECT_EQ(DateDiffToSeconds("2024-02-28", "2024-03-01"), 2 * 86400.0);
    EXPECT_EQ(TimeAddSeconds(3600, "2024-03-10 23:30:00"), "2024-03-11 00:30:00");
    EXPECT_EQ(SystimeToDay("2024/3/5 10:00"), "2024-03-05");
    EXPECT_LT(TimeCompare("2024-03-10 15:29:59"), 0);
    EXPECT_GT(TimeCompare("2024-03-10 15:30:01"), 0);
    for (const char* bad : {"soon", "2024-02-30"}) {
        EXPECT_FALSE(GetTimeSpan(bad)) << bad;
        EXPECT_FALSE(DateDiff(bad, "2024-03-01")) << bad;
        EXPECT_FALSE(TimeAddSeconds(1, bad)) << bad;
    }
}

}  // namespace
}  // namespace Orvane::Utils
