#include "engine/core/decimal_read.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using eng::number::detail::ReadDecimal;

// The texts where the two readers could part: prefixes, range faults at both ends for both
// types, subnormals, the last digit that rounds, and what strtod alone would take.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        "1.5", "0.1", ".5", "5.", "00.25", "1e3", "2.5E-1", "1e+2", "123456789012345678901234567890",
        "0.30000000000000004", "9007199254740993", "3.4028235e38", "3.4028236e38", "3.5e38", "1e39",
        "1e308", "1.8e308", "1e400", "1e-45", "7e-46", "1e-46", "1e-310", "4.9e-324", "2e-324", "1e-400",
        "0", "0e0", "0.0e-999",
        // a number followed by what is not part of it: only the number is read
        "1e", "1e+", "1.2.3", "1-2", "5e5e", "1,5", "0x1p3", "1.5f",
        // no number at all (a sign and the words "inf" and "nan" are the caller's to read:
        // from_chars takes "-1" and "inf" where this reader does not)
        "", ".", "e5", "-", "+1", " 1",
    };
    return texts;
}

template <class T>
auto Bits(T value) {
    if constexpr (sizeof(T) == sizeof(std::uint64_t)) {
        return std::bit_cast<std::uint64_t>(value);
    } else {
        return std::bit_cast<std::uint32_t>(value);
    }
}

template <class T>
void ExpectSameAsFromChars(const std::string& text) {
    T ours = T(-7), theirs = T(-7);
    const auto read = ReadDecimal(text, ours);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(read.error, error) << '"' << text << '"';
    if (error == std::errc::invalid_argument) return;
    EXPECT_EQ(read.length, static_cast<std::size_t>(end - text.data())) << '"' << text << '"';
    // equal bit for bit, and left alone alike on a range fault
    EXPECT_EQ(Bits(ours), Bits(theirs)) << '"' << text << "\": " << ours << " against " << theirs;
}

#if defined(__cpp_lib_to_chars)
TEST(DecimalRead, ReadsEveryTextAsFloatingFromCharsDoes) {
    for (const std::string& text : Texts()) {
        ExpectSameAsFromChars<double>(text);
        ExpectSameAsFromChars<float>(text);
    }
}

TEST(DecimalRead, ACommaDecimalLocaleChangesNothing) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    for (const std::string& text : Texts()) ExpectSameAsFromChars<double>(text);
    std::setlocale(LC_ALL, previous.c_str());
}
#endif

// Where this library has no floating from_chars, the answers themselves.
TEST(DecimalRead, ReadsAPlainDecimalAndStopsAfterIt) {
    double value = 0;
    EXPECT_EQ(ReadDecimal("2.5e-1x", value).length, 6u);
    EXPECT_EQ(value, 0.25);
    float small = 0;
    EXPECT_EQ(ReadDecimal("0.1", small).length, 3u);
    EXPECT_EQ(small, 0.1f);  // rounded once, straight to float
    value = 3;
    EXPECT_EQ(ReadDecimal("1e400", value).error, std::errc::result_out_of_range);
    EXPECT_EQ(ReadDecimal("1e-400", value).error, std::errc::result_out_of_range);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(ReadDecimal("1e-310", value).error, std::errc{});
    EXPECT_GT(value, 0);
    EXPECT_EQ(ReadDecimal("0x1p3", value).length, 1u);
    EXPECT_EQ(value, 0);
    for (const char* word : {"inf", "nan", "-1", "+1", " 1"}) {
        EXPECT_EQ(ReadDecimal(word, value).error, std::errc::invalid_argument) << word;
    }
}

}  // namespace
