#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/cs_format.h"
#include "engine/core/log.h"

namespace eng {
namespace {

static_assert(!std::is_constructible_v<CsArg, int*>, "a pointer must not format as True");
static_assert(std::is_constructible_v<CsArg, char*>);

struct Case {
    std::string format;
    std::vector<CsArg> args;
    std::string expected;
};

void ExpectAll(const std::vector<Case>& cases, bool ok) {
    for (const auto& c : cases) {
        const CsFormatResult result = CsFormatChecked(c.format, c.args);
        EXPECT_EQ(result.text, c.expected) << c.format;
        EXPECT_EQ(result.ok, ok) << c.format << ": " << result.error;
    }
}

TEST(CsFormat, FormatsTheGamesPlaceholders) {
    ExpectAll(
        {
            {"{0}", {5}, "5"},
            {"{1}-{0}-{1}", {1, 2}, "2-1-2"},
            {"{0:d2}:{1:d2}", {3, 45}, "03:45"},
            {"{0:D2}S", {-5}, "-05S"},
            {"{0:d1}d{1:d1}h", {0, 7}, "0d7h"},
            {"{0:D3}", {std::int64_t{-5}}, "-005"},
            {"{0:D2}", {123}, "123"},
            {"{0:d2}", {std::int64_t{-9223372036854775807LL - 1}}, "-9223372036854775808"},
            {"{0:F1}", {0.25}, "0.3"},     // exact half, away from zero
            {"{0:F1}", {0.35}, "0.3"},     // stored as 0.34999...
            {"{0:F1}", {2.45f}, "2.5"},    // the float is 2.4500000476...
            {"{0:f2}", {1.005}, "1.00"},
            {"{0:F0}/{1}", {7.5f, 10}, "8/10"},
            {"{0:F}", {3}, "3.00"},
            {"{0:F1}", {-2}, "-2.0"},
            {"{0:N0}", {1234567}, "1,234,567"},
            {"{0:N}", {-1234.5}, "-1,234.50"},
            {"{0:F1}%", {-0.04}, "0.0%"},  // a zero shown to the player has no sign
            {"{0:N2}", {-0.0f}, "0.00"},
            {"{0:F0}", {-0.0}, "0"},
            {"{0:x}|{0:X4}", {255}, "ff|00FF"},
            {"{0:X}", {-1}, "FFFFFFFF"},
            {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
            {"{0}", {0.1f}, "0.1"},
            {"{0}", {1.0}, "1"},
            {"{0}", {1e15}, "1E+15"},
            {"{0}", {-0.5f}, "-0.5"},
            {"{0}|{1}", {true, false}, "True|False"},
            {"{0:D2}", {std::string("abc")}, "abc"},  // a format on text is ignored
            {"{0}{1}", {"x", 'y'}, "xy"},
            {"{0}", {std::uint64_t{18446744073709551615ULL}}, "18446744073709551615"},
            {"[{0,5}]", {42}, "[   42]"},
            {"[{0,-5}]", {42}, "[42   ]"},
            {"[{0, -4:d2}]", {7}, "[07  ]"},
            {"[{0,3}]", {"\xE4\xB8\xAD"}, "[  \xE4\xB8\xAD]"},  // width counts characters, not bytes
            {"[{0,2}]", {12345}, "[12345]"},
            {"{{0}} {{{0}}}", {9}, "{0} {9}"},
            {"}}{{", {}, "}{"},
            {"{0 }", {1}, "1"},
            {"\xE7\xAC\xAC{0}\xE5\x85\xB3", {12}, "\xE7\xAC\xAC" "12\xE5\x85\xB3"},
            {"no placeholders", {1}, "no placeholders"},
        },
        true);
}

TEST(CsFormat, DatesTakeDatePatterns) {
    const CivilTime start{2025, 4, 11, 9, 5, 0, 0};
    const CivilTime end{2025, 5, 1, 23, 59, 59, 0};
    ExpectAll(
        {
            {"{0:MM/dd}~{1:MM/dd}", {start, end}, "04/11~05/01"},
            {"{0:MM.dd}~{1:MM.dd}", {start, end}, "04.11~05.01"},
            {"{0}", {start}, "04/11/2025 09:05:00"},
            {"{0:yyyy-MM-dd HH:mm}", {start}, "2025-04-11 09:05"},
        },
        true);
}

TEST(CsFormat, FaultsLeaveThePlaceholderAndSaySo) {
    ExpectAll(
        {
            {"{1}", {5}, "{1}"},
            {"a{0}b{2}c", {1, 2}, "a1b{2}c"},
            {"{}", {1}, "{}"},
            {"{x}", {1}, "{x}"},
            {"{ 0}", {1}, "{ 0}"},
            {"{-1}", {1}, "{-1}"},
            {"{0", {1}, "{0"},
            {"{0{1}", {1, 2}, "{02"},
            {"}", {}, "}"},
            {"{0,}", {1}, "{0,}"},
            {"{0,x}", {1}, "{0,x}"},
            {"{0,100000}", {1}, "{0,100000}"},
            {"{99999999}", {1}, "{99999999}"},
            {"{0:D2}", {1.5}, "{0:D2}"},  // D is for integers
            {"{0:X}", {1.5f}, "{0:X}"},
            {"{0:Q}", {1}, "{0:Q}"},
            {"{0:0.00}", {1}, "{0:0.00}"},  // custom number patterns are not supported
            {"{0:D100}", {1}, "{0:D100}"},
            {"{0:q}", {CivilTime{}}, "{0:q}"},
        },
        false);
}

TEST(CsFormat, ShortFormLogsAFaultAndAnswersTheText) {
    LogCapture capture;
    EXPECT_EQ(CsFormat("{0:d2}:{1:d2}", 1, 2), "01:02");
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(CsFormat("{0} and {1}", "one"), "one and {1}");
    EXPECT_TRUE(capture.Contains("{0} and {1}"));

    std::string out;
    EXPECT_TRUE(TryCsFormat(out, "{0}/{1}", 3, 4.5));
    EXPECT_EQ(out, "3/4.5");
    EXPECT_FALSE(TryCsFormat(out, "{2}", 3));
    EXPECT_EQ(out, "{2}");
}

TEST(CsFormat, CopiedCharArgumentViewsItsOwnCopy) {
    std::vector<CsArg> args;
    {
        CsArg c('z');
        args.push_back(c);
    }
    args.emplace_back('w');
    args.reserve(100);  // moves the elements
    EXPECT_EQ(CsFormatChecked("{0}{1}", args).text, "zw");
}

}  // namespace
}  // namespace eng
