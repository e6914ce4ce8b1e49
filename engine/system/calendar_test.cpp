#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/teardown.h"
#include "engine/system/calendar.h"
#include "engine/system/clock.h"

namespace eng {
namespace {

// Runs a test in a named zone and puts the process zone back afterwards.
class Zone {
public:
    explicit Zone(const char* name) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", name, 1);
        calendar::ReloadTimeZone();
    }
    ~Zone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        calendar::ReloadTimeZone();
    }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;

private:
    std::optional<std::string> previous_;
};

class Calendar : public ::testing::Test {
protected:
    void TearDown() override { teardown::RunAll(); }
};

// localtime_r gives up on a stamp whose year it cannot hold; the reading must still be
// a real date, and day arithmetic on it must not overflow.
TEST_F(Calendar, AStampNoCalendarHoldsStillReadsAsARealDate) {
    Zone zone("Asia/Shanghai");
    for (const std::int64_t stamp :
         {INT64_MAX, INT64_MIN, std::int64_t{9'300'000'000'000'000}, std::int64_t{-9'300'000'000'000'000}}) {
        SCOPED_TRACE(stamp);
        EXPECT_TRUE(civil::IsValid(calendar::LocalFromStamp(stamp)));
        EXPECT_TRUE(civil::IsValid(calendar::LocalFromMilliseconds(stamp)));
        EXPECT_TRUE(civil::IsValid(calendar::UtcFromStamp(stamp)));
        EXPECT_FALSE(calendar::FormatLocal(stamp, "yyyy-MM-dd").empty());
        calendar::LocalMidnightDaysAfter(stamp, 1);
        calendar::LocalMidnightDaysAfter(stamp, -1);
        calendar::LocalWeekday(stamp);
        calendar::UtcOffsetSeconds(stamp);
    }
    EXPECT_EQ(calendar::LocalFromStamp(INT64_MAX).year, civil::kMaxYear);
    EXPECT_EQ(calendar::LocalFromStamp(INT64_MIN).year, civil::kMinYear);
}

TEST_F(Calendar, ClockReadsTheFakeAndRoundsDown) {
    clock::SetFakeSeconds(1000.5);
    EXPECT_TRUE(clock::IsFake());
    EXPECT_EQ(clock::UtcSeconds(), 1000);
    EXPECT_EQ(clock::UtcMilliseconds(), 1000500);
    EXPECT_DOUBLE_EQ(clock::UtcSecondsExact(), 1000.5);
    clock::AdvanceFakeSeconds(10);
    EXPECT_EQ(clock::UtcMilliseconds(), 1010500);
    clock::SetFake(-1);  // just before the epoch still rounds down
    EXPECT_EQ(clock::UtcSeconds(), -1);
    EXPECT_EQ(clock::UtcMilliseconds(), -1);
}

TEST_F(Calendar, MonotonicClockMovesWithTimePassingNotWithTheWallClock) {
    clock::SetFakeSeconds(1000);
    const std::int64_t start = clock::MonotonicMicroseconds();
    clock::SetFakeSeconds(90000);  // the player sets the device clock a day ahead
    clock::SetFake(-1);            // and back
    EXPECT_EQ(clock::MonotonicMicroseconds(), start);
    clock::AdvanceFakeSeconds(2.5);
    EXPECT_EQ(clock::MonotonicMicroseconds(), start + 2500000);
    clock::AdvanceFake(-5000000);  // the wall clock alone goes back
    EXPECT_EQ(clock::MonotonicMicroseconds(), start + 2500000);
    EXPECT_EQ(clock::UtcMicroseconds(), -1 + 2500000 - 5000000);
    clock::ClearFake();
    const std::int64_t real = clock::MonotonicMicroseconds();
    EXPECT_GE(clock::MonotonicMicroseconds(), real);
}

TEST_F(Calendar, FakeClockIsGoneAfterTeardown) {
    clock::SetFakeSeconds(5);
    teardown::RunAll();
    EXPECT_FALSE(clock::IsFake());
    EXPECT_GT(clock::UtcSeconds(), 1600000000);  // the real clock again
}

TEST_F(Calendar, LocalMidnightAndWeekdayFollowTheZoneNotUtc) {
    Zone zone("Asia/Shanghai");
    struct Case {
        std::int64_t stamp;
        std::int64_t midnight;
        int weekday;
    };
    const std::vector<Case> cases = {
        {1735689600, 1735660800, 3},  // 2025-01-01 00:00 UTC is 08:00 on Wednesday in Shanghai
        {1735660800, 1735660800, 3},  // midnight itself
        {1735660799, 1735574400, 2},  // one second earlier is Tuesday
        {1735675200, 1735660800, 3},  // 2024-12-31 20:00 UTC: already Wednesday here
        {1735747199, 1735660800, 3},
        {1735747200, 1735747200, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar::LocalMidnight(c.stamp), c.midnight) << c.stamp;
        EXPECT_EQ(calendar::LocalWeekday(c.stamp), c.weekday) << c.stamp;
    }
    EXPECT_EQ(calendar::UtcOffsetSeconds(1735689600), 8 * 3600);
}

TEST_F(Calendar, LocalReadingsRoundTripThroughStamps) {
    Zone zone("Asia/Shanghai");
    const CivilTime local{2025, 3, 7, 14, 5, 9, 250};
    EXPECT_EQ(calendar::StampFromLocal(local), 1741327509);
    EXPECT_EQ(calendar::MillisecondsFromLocal(local), 1741327509250);
    EXPECT_EQ(calendar::LocalFromMilliseconds(1741327509250), local);
    for (std::int64_t stamp = -2000000000; stamp < 4000000000; stamp += 86400 * 97 + 3607) {
        CivilTime reading = calendar::LocalFromStamp(stamp);
        ASSERT_EQ(calendar::StampFromLocal(reading), stamp) << stamp;
    }
    EXPECT_EQ(calendar::StampFromLocal(CivilTime{2025, 2, 29}), std::nullopt);
    EXPECT_EQ(calendar::UtcFromStamp(1741327509), (CivilTime{2025, 3, 7, 6, 5, 9, 0}));
}

TEST_F(Calendar, ClockChangesGiveOneAnswerForEveryReading) {
    Zone zone("America/New_York");
    // the day the clocks go forward has 23 hours, the day they go back 25
    EXPECT_EQ(calendar::LocalMidnight(1741500000), 1741496400);
    EXPECT_EQ(calendar::LocalMidnight(1741579200 + 3600), 1741579200);
    EXPECT_EQ(calendar::LocalMidnight(1762146000 - 1), 1762056000);
    // 02:30 never happens on 2025-03-09: read with the winter offset, it is 03:30 summer time
    EXPECT_EQ(calendar::StampFromLocal(CivilTime{2025, 3, 9, 2, 30}), 1741505400);
    // 01:30 happens twice on 2025-11-02: the first one
    EXPECT_EQ(calendar::StampFromLocal(CivilTime{2025, 11, 2, 1, 30}), 1762061400);
    EXPECT_EQ(calendar::LocalWeekday(1741496400), 0);

    // every reading of the year comes back to its stamp, except the repeated
    // hour, whose second pass answers the first
    for (std::int64_t stamp = 1735707600; stamp < 1767243600; stamp += 1800 + 7) {
        const auto back = calendar::StampFromLocal(calendar::LocalFromStamp(stamp));
        ASSERT_TRUE(back.has_value());
        if (*back != stamp) {
            ASSERT_EQ(*back, stamp - 3600) << stamp;
            ASSERT_EQ(calendar::LocalFromStamp(stamp).hour, 1) << stamp;
        }
    }
}

TEST_F(Calendar, MidnightsDaysAwayAreCountedOnTheCalendar) {
    Zone zone("America/New_York");
    const std::int64_t springNoon = 1710086400;  // 2024-03-10 12:00, a day of 23 hours
    struct Case {
        std::int64_t days;
        std::int64_t midnight;
    };
    const std::vector<Case> cases = {
        {0, 1710046800}, {1, 1710129600}, {-6, 1709528400}, {7, 1710648000}, {-1, 1709960400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendar::LocalMidnightDaysAfter(springNoon, c.days), c.midnight) << c.days;
        EXPECT_EQ(calendar::LocalFromStamp(c.midnight).hour, 0) << c.days;
    }
    // across a month and a year
    EXPECT_EQ(calendar::FormatLocal(calendar::LocalMidnightDaysAfter(springNoon, 296), "yyyy-MM-dd HH:mm"),
              "2024-12-31 00:00");
    EXPECT_EQ(calendar::FormatLocal(calendar::LocalMidnightDaysAfter(springNoon, 297), "yyyy-MM-dd HH:mm"),
              "2025-01-01 00:00");
}

TEST_F(Calendar, SkippedMidnightStartsTheDayAtTheFirstInstant) {
    Zone zone("America/Sao_Paulo");
    // 2018-11-04 began at 01:00: clocks jumped from 23:59:59 straight to 01:00
    const std::int64_t noon = 1541343600;
    const std::int64_t start = calendar::LocalMidnight(noon);
    EXPECT_EQ(start, 1541300400);
    EXPECT_EQ(calendar::LocalFromStamp(start), (CivilTime{2018, 11, 4, 1, 0, 0, 0}));
    EXPECT_EQ(calendar::LocalFromStamp(start - 1).day, 3);
}

TEST_F(Calendar, TextsAreWrittenAndReadInTheLocalZone) {
    Zone zone("Asia/Shanghai");
    EXPECT_EQ(calendar::FormatLocal(1735689600, "yyyy-MM-dd HH:mm:ss"), "2025-01-01 08:00:00");
    EXPECT_EQ(calendar::FormatLocalMilliseconds(1735689600123, "yyyy/MM/dd HH:mm:ss.fff"), "2025/01/01 08:00:00.123");
    EXPECT_EQ(calendar::FormatLocal(1735689600, "q"), "");
    EXPECT_EQ(calendar::ParseStamp("2025-01-01 08:00:00"), 1735689600);
    EXPECT_EQ(calendar::ParseStamp("2025-01-01T00:00:00Z"), 1735689600);
    EXPECT_EQ(calendar::ParseStamp("2025-01-01 09:00:00 +09:00"), 1735689600);
    EXPECT_EQ(calendar::ParseLocal("2025-01-01T00:00:00Z"), (CivilTime{2025, 1, 1, 8, 0, 0, 0}));
    EXPECT_EQ(calendar::ParseLocal("2025-01-01 12:00"), (CivilTime{2025, 1, 1, 12, 0, 0, 0}));
    EXPECT_EQ(calendar::ParseStamp("not a date"), std::nullopt);
    EXPECT_EQ(calendar::ParseLocal("2025-02-30"), std::nullopt);
}

}  // namespace
}  // namespace eng
