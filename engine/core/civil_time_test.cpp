#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/civil_time.h"

namespace eng::civil {
namespace {

TEST(CivilTime, DaysAndWeekdaysAgreeWithTheCalendar) {
    struct Case {
        CivilTime date;
        std::int64_t days;
        int weekday;
    };
    const std::vector<Case> cases = {
        {{1970, 1, 1}, 0, 4},
        {{1969, 12, 31}, -1, 3},
        {{2000, 2, 29}, 11016, 2},
        {{2024, 3, 10}, 19792, 0},
        {{2025, 3, 3}, 20150, 1},
        {{1, 1, 1}, -719162, 1},
        {{9999, 12, 31}, 2932896, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DaysFromDate(c.date.year, c.date.month, c.date.day), c.days) << c.days;
        EXPECT_EQ(DayOfWeek(c.date.year, c.date.month, c.date.day), c.weekday) << c.days;
        EXPECT_EQ(DateFromDays(c.days), c.date) << c.days;
    }
    for (std::int64_t d = -719162; d <= 2932896; d += 997) {
        const CivilTime t = DateFromDays(d);
        ASSERT_EQ(DaysFromDate(t.year, t.month, t.day), d);
        ASSERT_TRUE(IsValid(t));
    }
}

TEST(CivilTime, EpochSecondsAreTheReadingTakenAsUtc) {
    const CivilTime t{2025, 1, 1, 8, 0, 30, 250};
    EXPECT_EQ(SecondsSinceEpoch(t), 1735718430);
    EXPECT_EQ(MillisecondsSinceEpoch(t), 1735718430250);
    EXPECT_EQ(FromMillisecondsSinceEpoch(1735718430250), t);
    EXPECT_EQ(FromSecondsSinceEpoch(-1), (CivilTime{1969, 12, 31, 23, 59, 59, 0}));
    EXPECT_EQ(FromMillisecondsSinceEpoch(-1), (CivilTime{1969, 12, 31, 23, 59, 59, 999}));
    // a reading whose fields run past their range (filled by hand, never checked) counts on
    // in 64 bits instead of wrapping at 2^31 seconds
    const CivilTime late{1970, 1, 1, 700000, 40000000, 0, 0};
    EXPECT_EQ(SecondsSinceEpoch(late), std::int64_t{700000} * 3600 + std::int64_t{40000000} * 60);
}

// A stamp from outside (a server, a save file) may be anything: its reading stays within
// the calendar's years instead of overflowing into nonsense.
TEST(CivilTime, AStampBeyondTheCalendarReadsAsItsFirstOrLastMoment) {
    const CivilTime first{kMinYear, 1, 1, 0, 0, 0, 0};
    const CivilTime last{kMaxYear, 12, 31, 23, 59, 59, 0};
    const struct {
        std::int64_t seconds;
        CivilTime reading;
    } cases[] = {
        {INT64_MAX, last},  {9'300'000'000'000'000, last},         {SecondsSinceEpoch(last) + 1, last},
        {INT64_MIN, first}, {SecondsSinceEpoch(first) - 1, first},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromSecondsSinceEpoch(c.seconds), c.reading) << c.seconds;
    }
    CivilTime lastMs = last;
    lastMs.millisecond = 999;
    EXPECT_EQ(FromMillisecondsSinceEpoch(INT64_MAX), lastMs);
    EXPECT_EQ(FromMillisecondsSinceEpoch(INT64_MIN), first);
    EXPECT_TRUE(IsValid(DateFromDays(INT64_MAX)));
    EXPECT_TRUE(IsValid(DateFromDays(INT64_MIN)));
    EXPECT_EQ(FromSecondsSinceEpoch(SecondsSinceEpoch(last)), last);  // the edges themselves stay exact
    EXPECT_EQ(FromSecondsSinceEpoch(SecondsSinceEpoch(first)), first);
}

TEST(CivilTime, FormatsTheDatePatterns) {
    const CivilTime t{2025, 3, 7, 14, 5, 9, 45};
    struct Case {
        std::string pattern;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"yyyy-MM-dd HH:mm:ss", "2025-03-07 14:05:09"},
        {"yyyy-MM-dd", "2025-03-07"},
        {"yyyy-MM-dd HH", "2025-03-07 14"},
        {"yyyy/MM/dd HH:mm:ss", "2025/03/07 14:05:09"},
        {"MM/dd HH:mm", "03/07 14:05"},
        {"yyyy\xE5\xB9\xB4MM\xE6\x9C\x88" "dd\xE6\x97\xA5", "2025\xE5\xB9\xB4" "03\xE6\x9C\x88" "07\xE6\x97\xA5"},
        {"yyyy\xE5\xB9\xB4MM\xE6\x9C\x88" "dd\xE6\x97\xA5 HH\xE6\x97\xB6mm\xE5\x88\x86ss\xE7\xA7\x92",
         "2025\xE5\xB9\xB4" "03\xE6\x9C\x88" "07\xE6\x97\xA5 14\xE6\x97\xB6" "05\xE5\x88\x86" "09\xE7\xA7\x92"},
        {"MM.dd", "03.07"},
        {"M/d/yy h:m:s tt", "3/7/25 2:5:9 PM"},
        {"ddd dddd MMM MMMM", "Fri Friday Mar March"},
        {"HH:mm:ss.fff", "14:05:09.045"},
        {"ss.FFF", "09.045"},
        {"'at' HH\\h", "at 14h"},
        {"%d", "7"},
        {"d", "03/07/2025"},
        {"s", "2025-03-07T14:05:09"},
        {"", "03/07/2025 14:05:09"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(t, c.pattern), c.text) << c.pattern;
    EXPECT_EQ(Format(CivilTime{2025, 1, 1, 0, 0, 0, 0}, "HH:mm:ss.FFF"), "00:00:00");
    EXPECT_EQ(Format(CivilTime{2025, 1, 1, 0, 0, 0, 0}, "hh tt"), "12 AM");
    EXPECT_EQ(Format(t, "q"), std::nullopt);
    EXPECT_EQ(Format(t, "'open"), std::nullopt);
}

TEST(CivilTime, ParserReadsTheUsualFormsAndRefusesTheRest) {
    struct Case {
        std::string text;
        std::optional<CivilTime> time;
        int offset = 0;
        bool hasOffset = false;
    };
    const std::vector<Case> cases = {
        {"2025-03-07 14:05:09", CivilTime{2025, 3, 7, 14, 5, 9, 0}},
        {"2025-03-07", CivilTime{2025, 3, 7}},
        {"  2025/3/7  ", CivilTime{2025, 3, 7}},
        {"2025.03.07 8:30", CivilTime{2025, 3, 7, 8, 30, 0, 0}},
        {"2025-03-07T14:05:09.5", CivilTime{2025, 3, 7, 14, 5, 9, 500}},
        {"2025-03-07 14:05:09.123456", CivilTime{2025, 3, 7, 14, 5, 9, 123}},
        {"03/07/2025 02:05:09 PM", CivilTime{2025, 3, 7, 14, 5, 9, 0}},
        {"03/07/2025 12:00 am", CivilTime{2025, 3, 7, 0, 0, 0, 0}},
        {"2025-03-07T06:05:09Z", CivilTime{2025, 3, 7, 6, 5, 9, 0}, 0, true},
        {"2025-03-07 14:05:09 +08:00", CivilTime{2025, 3, 7, 14, 5, 9, 0}, 8 * 3600, true},
        {"2025-03-07T01:05:09-0530", CivilTime{2025, 3, 7, 1, 5, 9, 0}, -(5 * 3600 + 30 * 60), true},
        {"2024-02-29", CivilTime{2024, 2, 29}},
        {"2023-02-29", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-03-07 24:00", std::nullopt},
        {"2025-03-07 13:00 PM", std::nullopt},
        {"2025-03-07 14:60", std::nullopt},
        {"2025-03/07", std::nullopt},
        {"25-03-07", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2025-03-07 14", std::nullopt},
        {"2025-03-07x", std::nullopt},
        {"2025-03-07 14:05:09 +15:00", std::nullopt},
        {"", std::nullopt},
        {"today", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.time.has_value()) << '"' << c.text << '"';
        if (!parsed) continue;
        EXPECT_EQ(parsed->time, *c.time) << c.text;
        EXPECT_EQ(parsed->hasOffset, c.hasOffset) << c.text;
        EXPECT_EQ(parsed->offsetSeconds, c.offset) << c.text;
    }
}

TEST(CivilTime, FormattedTextParsesBack) {
    const CivilTime t{1999, 12, 31, 23, 59, 58, 0};
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "G", "s"}) {
        const auto text = Format(t, pattern);
        ASSERT_TRUE(text.has_value());
        const auto parsed = Parse(*text);
        ASSERT_TRUE(parsed.has_value()) << *text;
        EXPECT_EQ(parsed->time, t) << *text;
    }
}

}  // namespace
}  // namespace eng::civil
