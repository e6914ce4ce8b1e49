#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/number.h"

namespace eng::number {
namespace {

TEST(Number, IntParsingTakesTheWholeTextOrNothing) {
    struct Case {
        std::string text;
        std::optional<int> value;
    };
    const std::vector<Case> cases = {
        {"0", 0},
        {"42", 42},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"3x", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Number, BlanksAroundANumberPassOnlyWhenAllowed) {
    EXPECT_EQ(ParseInt(" 2 ", Blanks::Allow), 2);
    EXPECT_EQ(ParseInt("\t-2\n", Blanks::Allow), -2);
    EXPECT_EQ(ParseInt(" ", Blanks::Allow), std::nullopt);
    EXPECT_EQ(ParseInt("1 2", Blanks::Allow), std::nullopt);
    EXPECT_EQ(ParseDouble(" 2.5", Blanks::Allow), 2.5);
    EXPECT_EQ(ParseDouble(" 2.5"), std::nullopt);
}

TEST(Number, Int64KeepsValuesPastThirtyTwoBits) {
    EXPECT_EQ(ParseInt64("1735689600123"), 1735689600123LL);
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
}

TEST(Number, FloatParsingIsInvariantAndStrict) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"1.5", 1.5},
        {"-0.25", -0.25},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"2.5E-1", 0.25},
        {"1e-400", 0.0},  // underflow reads as zero
        {"1e400", std::nullopt},
        {"1,5", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"0x1p3", std::nullopt},
        {"inf", std::nullopt},
        {"1.5f", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);  // rounded once, straight to float
    EXPECT_EQ(ParseFloat("3.4e38"), 3.4e38f);
    EXPECT_EQ(ParseFloat("1e39"), std::nullopt);
}

TEST(Number, ParsingIgnoresTheProcessLocale) {
    // a comma-decimal locale must not change what "1.5" means
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    EXPECT_EQ(FormatFixed(1.5, 1), "1.5");
    EXPECT_EQ(FormatShortest(0.1), "0.1");
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(Number, ShortestTextReadsBackAndFollowsTheCSharpLayout) {
    struct Case {
        double value;
        std::string text;
    };
    const std::vector<Case> doubles = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-60.0, "-60"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123.456, "123.456"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e300, "1.5E+300"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : doubles) EXPECT_EQ(FormatShortest(c.value), c.text) << c.text;

    struct FloatCase {
        float value;
        std::string text;
    };
    const std::vector<FloatCase> floats = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {-2.5f, "-2.5"},
    };
    for (const auto& c : floats) EXPECT_EQ(FormatShortest(c.value), c.text) << c.text;
}

TEST(Number, FixedRoundsTheExactValueHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        std::string text;
    };
    const std::vector<Case> cases = {
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},    // exactly a half in binary
        {1.005, 2, "1.00"},    // stored as 1.00499999999999989...
        {2.675, 2, "2.67"},    // stored just below the half
        {0.05, 1, "0.1"},      // stored as 0.05000000000000000277
        {9.96, 1, "10.0"},
        {999.5, 0, "1000"},
        {1.0, 3, "1.000"},
        {-0.001, 2, "0.00"},  // a zero result carries no sign
        {1e-300, 2, "0.00"},
        {123456789.0, 0, "123456789"},
        {1e21, 1, "1000000000000000000000.0"},
        {std::numeric_limits<double>::infinity(), 2, "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.text;
    EXPECT_EQ(FormatFixed(static_cast<double>(0.15f), 1), "0.2");  // 0.15f is 0.150000006
    EXPECT_EQ(FormatFixed(1234567.891, 2, true), "1,234,567.89");
    EXPECT_EQ(FormatFixed(-999.999, 0, true), "-1,000");
    EXPECT_EQ(FormatFixed(std::int64_t{-1234}, 1, true), "-1,234.0");
    EXPECT_EQ(FormatFixed(std::numeric_limits<std::int64_t>::min(), 0), "-9223372036854775808");
}

TEST(Number, PaddedDigitsKeepTheSignInFront) {
    EXPECT_EQ(FormatPadded(-5, 2), "-05");
    EXPECT_EQ(FormatPadded(5, 2), "05");
    EXPECT_EQ(FormatPadded(123, 2), "123");
    EXPECT_EQ(FormatPadded(-5, 3), "-005");
    EXPECT_EQ(FormatPadded(0, 0), "0");
    EXPECT_EQ(FormatPadded(std::numeric_limits<std::int64_t>::min(), 1), "-9223372036854775808");
}

TEST(Number, HalvesRoundToTheEvenNeighbour) {
    struct Case {
        double value;
        double rounded;
    };
    const std::vector<Case> cases = {
        {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {-3.5, -4.0},
        {2.4999999999999996, 2.0}, {2.5000000000000004, 3.0}, {1000.5, 1000.0}, {1001.5, 1002.0},
        {4503599627370497.0, 4503599627370497.0},  // past 2^52 every value is whole
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
    EXPECT_TRUE(std::signbit(RoundHalfToEven(-0.4)));
    EXPECT_EQ(RoundHalfToEven(2.5f), 2.0f);
    EXPECT_EQ(RoundHalfToEven(-1.5f), -2.0f);
    EXPECT_EQ(RoundToInt64(1735689600.5), 1735689600);
    EXPECT_EQ(RoundToInt64(1e300), std::numeric_limits<std::int64_t>::max());
}

TEST(Number, RoundingToPlacesScalesInBinary) {
    struct Case {
        double value;
        int digits;
        double rounded;
    };
    const std::vector<Case> cases = {
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {2.135, 2, 2.13},  // 213.49999999999997 after scaling
        {2.675, 2, 2.68},  // stored below the half, but scaling lands on 267.5, whose even neighbour is 268
        {1.005, 2, 1.0},
        {0.25, 1, 0.2},
        {-1.25, 1, -1.2},
        {1.23456, 0, 1.0},
        {1e17 + 0.0, 2, 1e17},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.value, c.digits), c.rounded) << c.value;
    // the counting label rounds a float to one place and shows the shortest text
    EXPECT_EQ(FormatShortest(RoundHalfToEven(static_cast<double>(0.3f), 1)), "0.3");
    EXPECT_EQ(RoundHalfToEven(0.25f, 1), 0.2f);
}

TEST(Number, FloatsRoundToPlacesAsTheWidenedDouble) {
    struct Case {
        float value;
        int digits;
        float widened;    // the float becomes a double first, then scales
        float inFloat;    // scaled and rounded in float
    };
    const std::vector<Case> cases = {
        {1.45f, 1, 1.5f, 1.4f},    // 1.4500000477 widened; 14.5 exactly in float
        {1.55f, 1, 1.5f, 1.6f},    // 1.5499999523 widened; 15.5 exactly in float
        {-1.45f, 1, -1.5f, -1.4f},
        {0.25f, 1, 0.2f, 0.2f},    // exact halves agree
        {2.5f, 0, 2.0f, 2.0f},
        {1.005f, 2, 1.0f, 1.0f},
        {0.125f, 10, 0.125f, 0.125f},  // past the float's six places the widened form still rounds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfToEven(c.value, c.digits), c.widened) << c.value;
        EXPECT_EQ(RoundHalfToEvenScaledInFloat(c.value, c.digits), c.inFloat) << c.value;
    }
    EXPECT_EQ(FormatShortest(RoundHalfToEven(1.45f, 1)), "1.5");
}

TEST(Number, FixedTextsOfZeroCarryNoSign) {
    struct Case {
        double value;
        int decimals;
        bool grouping;
        std::string text;
    };
    const std::vector<Case> cases = {
        {-0.0, 0, false, "0"},
        {-0.0, 1, false, "0.0"},
        {-0.04, 1, false, "0.0"},
        {-0.049999, 1, true, "0.0"},
        {-0.4, 0, true, "0"},
        {-1e-300, 2, false, "0.00"},
        {-0.05, 1, false, "-0.1"},  // 0.05000000000000000277 rounds away from zero
        {-0.5, 0, false, "-1"},
        {-1234.0, 1, true, "-1,234.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, c.grouping), c.text) << c.value;
}

}  // namespace
}  // namespace eng::number
