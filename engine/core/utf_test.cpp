#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utf.h"

namespace eng::utf {
namespace {

// U+1F600 (4 UTF-8 bytes, a surrogate pair in UTF-16), U+4E2D and U+6587 (3 bytes, one unit each)
const std::string kGrin = "\xF0\x9F\x98\x80";
const std::string kZhong = "\xE4\xB8\xAD";
const std::string kWen = "\xE6\x96\x87";

TEST(Utf, LengthCountsUtf16Units) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 3},
        {kZhong + kWen, 2},
        {kGrin, 2},
        {"a" + kGrin + kZhong, 4},
        {"\xC3\xA9", 1},  // e acute
        {"\xFF", 1},      // a broken byte is one replacement character
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(Utf, CutNeverSplitsASurrogatePairOrAByteSequence) {
    const std::string text = "ab" + kGrin + kZhong + "c";  // units: a b [pair] zhong c = 6
    struct Case {
        std::size_t units;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, ""},
        {2, "ab"},
        {3, "ab"},  // the third unit is the first half of the pair: the pair stays out
        {4, "ab" + kGrin},
        {5, "ab" + kGrin + kZhong},
        {6, text},
        {100, text},
    };
    for (const auto& c : cases) EXPECT_EQ(CutUtf16(text, c.units), c.expected) << c.units;
}

TEST(Utf, CutKeepsTenUnitsOfMixedCjkAndLatin) {
    const std::string fifteen = "abcdefghijklmno";
    EXPECT_EQ(CutUtf16(fifteen, 10), "abcdefghij");
    std::string cjk;
    for (int i = 0; i < 12; ++i) cjk += kZhong;
    EXPECT_EQ(Utf16Length(CutUtf16(cjk, 10)), 10u);
    EXPECT_EQ(CutUtf16(cjk, 10).size(), 30u);
}

TEST(Utf, SubstringLeavesOutCharactersCutByEitherBound) {
    const std::string text = "a" + kGrin + "b" + kGrin + "c";  // a [1,2] b [4,5] c
    struct Case {
        std::size_t start;
        std::size_t count;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, 1, "a"},
        {0, 2, "a"},  // ends inside the first pair
        {0, 3, "a" + kGrin},
        {1, 3, kGrin + "b"},
        {2, 3, "b"},  // starts inside the first pair
        {3, kAll, "b" + kGrin + "c"},
        {6, kAll, "c"},
        {7, kAll, ""},
        {50, 2, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SubstrUtf16(text, c.start, c.count), c.expected) << c.start << "," << c.count;
}

TEST(Utf, DecodeReplacesEachIllFormedPartOnce) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const std::vector<Case> cases = {
        {"a\x80" "b", U"a\uFFFDb"},                     // stray continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                  // overlong lead is never valid
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},        // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},        // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE4\xB8" "a", U"\uFFFDa"},                   // truncated sequence keeps the next character
        {"\xF0\x9F\x98", U"\uFFFD"},                    // truncated at the end
        {kZhong + kGrin, U"\u4E2D\U0001F600"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf32(c.bytes), c.expected) << c.bytes;
}

TEST(Utf, ConversionsRoundTripAndMendLoneSurrogates) {
    const std::string text = "x" + kZhong + kGrin + "\xC3\xA9";
    const std::u16string wide = ToUtf16(text);
    EXPECT_EQ(wide, u"x\u4E2D\U0001F600\u00E9");
    EXPECT_EQ(FromUtf16(wide), text);
    EXPECT_EQ(FromUtf32(ToUtf32(text)), text);

    const std::u16string lone = {u'a', 0xD83D, u'b', 0xDE00};
    EXPECT_EQ(FromUtf16(lone), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(Encode(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(Encode(0x110000), "\xEF\xBF\xBD");
    EXPECT_EQ(Encode(0x10FFFF), "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Encode(0x7FF), "\xDF\xBF");
}

TEST(Utf, IterationFiltersByCodePointAndKeepsOriginalBytes) {
    // a name filter of the kind the profile editor runs: drop blanks and ASCII punctuation
    const std::string input = "a b!" + kZhong + "\xE3\x80\x80" + kGrin + "-_";  // U+3000 is an ideographic space
    std::string kept;
    std::vector<std::size_t> offsets;
    for (auto it = CodePoints(input).begin(); it != CodePoints(input).end(); ++it) {
        const char32_t c = *it;
        offsets.push_back(it.Offset());
        if (IsWhiteSpace(c) || c == U'!') continue;
        kept += it.Bytes();
    }
    EXPECT_EQ(kept, "ab" + kZhong + kGrin + "-_");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 2, 3, 4, 7, 10, 14, 15}));

    std::u32string seen;
    const std::string pair = kWen + kGrin;
    for (char32_t c : CodePoints(pair)) seen.push_back(c);
    EXPECT_EQ(seen, U"\u6587\U0001F600");
}

TEST(Utf, WhiteSpaceMatchesTheRegexClass) {
    for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u2003', U'\u2028', U'\u3000'}) {
        EXPECT_TRUE(IsWhiteSpace(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'a', U'-', U'_', U'\u200B', U'\u4E2D', U'\u3001'}) {
        EXPECT_FALSE(IsWhiteSpace(c)) << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace eng::utf
