#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/json/json.h"

// ToText writes straight from the value; every text here must equal what dumping the tree
// of the same value gives, byte for byte, at every indent.

namespace text_cases {

enum class Colour : std::int8_t { Red = -1, Blue = 7 };
enum Size : std::uint8_t { Small = 1, Large = 200 };

struct Inner {
    int a = 0;
    std::vector<int> none;
    std::map<std::string, int> nothing;
};
ENG_JSON_FIELDS(Inner, a, none, nothing)

struct Everything {
    std::string escapes = "q\" b\\ /\b\f\n\r\t" + std::string(1, '\0') + "\x01\x1f\x7f end";
    std::string chinese = "关卡 ☀ 𝄞";
    std::string empty;
    float tenth = 0.1f;
    float big = 3.4e38f;
    float tiny = 1e-7f;
    float negativeZero = -0.0f;
    float infinite = std::numeric_limits<float>::infinity();
    double third = 1.0 / 3.0;
    double denormal = 5e-324;
    double huge = 1e300;
    double whole = 12.0;
    double notANumber = std::nan("");
    std::int8_t small = -128;
    std::uint8_t byte = 255;
    std::int64_t low = std::numeric_limits<std::int64_t>::min();
    std::uint64_t high = std::numeric_limits<std::uint64_t>::max();
    bool yes = true;
    Colour colour = Colour::Red;
    Size size = Large;
    std::map<int, std::string> byNumber{{-3, "x"}, {12, "y"}};
    std::map<Colour, int> byColour{{Colour::Red, 1}, {Colour::Blue, 2}};
    std::map<std::int64_t, bool> byStamp{{std::numeric_limits<std::int64_t>::min(), true}};
    std::map<std::string, Inner> nested{{"k\"ey\n", {5, {1}, {{"z", 1}}}}, {"", {}}};
    std::unordered_map<std::string, int> unordered{{"one", 1}};
    std::vector<Inner> rows{{1, {2, 3}, {}}, {}};
    std::vector<bool> flags{true, false};
    std::vector<std::vector<int>> grid{{}, {1}, {}};
    std::vector<std::string> texts{"a", "ü", ""};
    std::optional<int> nothing;
    std::optional<std::string> something = "there";
    std::optional<std::vector<float>> angles = std::vector<float>{15.5f, -30, 0};
    eng::DateTime when = *eng::DateTime::FromFields(2026, 12, 27, 9, 5, 1);
    eng::json::Json kept = eng::json::Json::parse(
        R"({"z": [1, {"y": null}, [], {}], "a": "b\u0001", "n": -5, "u": 18446744073709551615, "f": 2.5e-8})");
    eng::json::Json keptEmpty;
};
ENG_JSON_FIELDS(Everything, escapes, chinese, empty, tenth, big, tiny, negativeZero, infinite, third,
                denormal, huge, whole, notANumber, small, byte, low, high, yes, colour, size, byNumber,
                byColour, byStamp, nested, unordered, rows, flags, grid, texts, nothing, something, angles,
                when, kept, keptEmpty)

// Hooks of every shape the writers must agree on.
struct AddsMembers {
    int level = 3;
    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "ID", 0);
        eng::json::WriteMember(out, "Rows", std::vector<Inner>{{9, {8}, {}}});
        eng::json::WriteMember(out, "ID", 1);  // replaced in its own place
        out["Tree"] = {{"b", 1.5}, {"a", nullptr}};
        out["NaN"] = std::nan("");
    }
};
ENG_JSON_FIELDS(AddsMembers, level)

struct ReplacesAField {
    int level = 1;
    int other = 2;
    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "after", true);
        eng::json::WriteMember(out, "level", 99);
    }
};
ENG_JSON_FIELDS(ReplacesAField, level, other)

struct KeepsAFieldByEmplacing {
    int level = 1;
    void JsonWriteExtra(eng::json::OrderedJson& out) const { out.emplace("level", 5); }
};
ENG_JSON_FIELDS(KeepsAFieldByEmplacing, level)

struct ReplacesEverything {
    int level = 1;
    void JsonWriteExtra(eng::json::OrderedJson& out) const { out = eng::json::OrderedJson::array({1, 2}); }
};
ENG_JSON_FIELDS(ReplacesEverything, level)

struct NoFields {};
ENG_JSON_FIELDS(NoFields)

struct HooksInside {
    std::vector<ReplacesAField> replaced{{}, {}};
    std::map<std::string, AddsMembers> added{{"x", {}}};
    KeepsAFieldByEmplacing kept;
    ReplacesEverything everything;
    NoFields none;
    std::vector<NoFields> nones{{}, {}};
};
ENG_JSON_FIELDS(HooksInside, replaced, added, kept, everything, none, nones)

// A hook that writes text of its own while the outer text is being written.
struct WritesTextInItsHook {
    std::string name = "outer";
    void JsonWriteExtra(eng::json::OrderedJson& out) const {
        eng::json::WriteMember(out, "inner", eng::json::ToText(Inner{4, {1, 2}, {}}));
    }
};
ENG_JSON_FIELDS(WritesTextInItsHook, name)

}  // namespace text_cases

namespace {

using namespace text_cases;

constexpr int kIndents[] = {4, -1, 0, 2};

template <class T>
void ExpectAsTheTree(const T& value) {
    for (const int indent : kIndents) {
        SCOPED_TRACE(indent);
        EXPECT_EQ(eng::json::ToText(value, indent), eng::json::Dump(eng::json::ToJson(value), indent));
    }
}

TEST(JsonText, EveryValueFormComesOutAsTheTreeDumpsIt) {
    ExpectAsTheTree(Everything{});
    ExpectAsTheTree(Inner{});
    ExpectAsTheTree(std::vector<Everything>{{}, {}});
    ExpectAsTheTree(std::map<int, std::vector<double>>{{1, {0.5}}, {2, {}}});
    ExpectAsTheTree(std::string("top \"level\" text"));
    ExpectAsTheTree(std::vector<int>{});
    ExpectAsTheTree(std::optional<int>{});
    ExpectAsTheTree(1.5f);
}

TEST(JsonText, WriteHooksLandWhereTheTreePutsThem) {
    ExpectAsTheTree(AddsMembers{});
    ExpectAsTheTree(ReplacesAField{});
    ExpectAsTheTree(KeepsAFieldByEmplacing{});
    ExpectAsTheTree(ReplacesEverything{});
    ExpectAsTheTree(HooksInside{});
    EXPECT_EQ(eng::json::ToText(ReplacesAField{}, -1), R"({"level":99,"other":2,"after":true})");
}

TEST(JsonText, TextWrittenInsideAHookLeavesTheOuterTextWhole) {
    ExpectAsTheTree(WritesTextInItsHook{});
    const std::string text = eng::json::ToText(WritesTextInItsHook{}, -1);
    EXPECT_EQ(text.rfind(R"({"name":"outer","inner":"{\n    \"a\": 4,)", 0), 0u) << text;
    // and the next text starts clean
    EXPECT_EQ(eng::json::ToText(Inner{}, -1), R"({"a":0,"none":[],"nothing":{}})");
}

// Texts of random bytes, mostly outside ASCII, so that broken, overlong, surrogate and
// cut-short sequences all turn up, next to escapes and well-formed characters.
TEST(JsonText, AnyBytesAreEscapedAndReplacedAsTheLibraryDoes) {
    std::mt19937 random(20261227);
    const unsigned char interesting[] = {0x00, 0x08, 0x1f, '"',  '\\', 0x7f, 0x80, 0x8f,
                                         0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf,
                                         0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> pick(0, sizeof interesting - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> continuation(0x80, 0xbf);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            const auto roll = random() % 3;
            const int b = roll == 0   ? interesting[pick(random)]
                          : roll == 1 ? continuation(random)
                                      : anyByte(random);
            text += static_cast<char>(b);
        }
        const std::map<std::string, std::string> asKeyAndValue{{text, text}};
        const std::string expected = eng::json::Dump(eng::json::ToJson(asKeyAndValue), -1);
        ASSERT_EQ(eng::json::ToText(asKeyAndValue, -1), expected) << ::testing::PrintToString(text);
    }
}

// Every lead byte against the edges of the second byte's range, whole and cut short.
TEST(JsonText, SequenceEdgesAreJudgedAsTheLibraryJudgesThem) {
    const unsigned char seconds[] = {0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0};
    for (int lead = 0x80; lead <= 0xff; ++lead) {
        for (const unsigned char second : seconds) {
            for (const char* tail : {"", "\x80", "\x80\x80", "\x80\x80x"}) {
                std::string text = "a";
                text += static_cast<char>(lead);
                text += static_cast<char>(second);
                text += tail;
                const std::vector<std::string> value{text};
                ASSERT_EQ(eng::json::ToText(value, -1), eng::json::Dump(eng::json::ToJson(value), -1))
                    << ::testing::PrintToString(text);
            }
        }
    }
}

TEST(JsonText, AnyNumberIsWrittenInTheLibrarysShortestForm) {
    std::mt19937_64 random(1227);
    for (int round = 0; round < 4000; ++round) {
        const std::uint64_t bits = random();
        const std::vector<double> doubles{
            std::bit_cast<double>(bits), static_cast<double>(static_cast<std::int64_t>(bits) >> (bits % 60))};
        const std::vector<float> floats{std::bit_cast<float>(static_cast<std::uint32_t>(bits)),
                                        static_cast<float>(bits % 100000) / 1000.0f};
        ASSERT_EQ(eng::json::ToText(doubles, -1), eng::json::Dump(eng::json::ToJson(doubles), -1)) << bits;
        ASSERT_EQ(eng::json::ToText(floats, -1), eng::json::Dump(eng::json::ToJson(floats), -1)) << bits;
    }
}

}  // namespace
