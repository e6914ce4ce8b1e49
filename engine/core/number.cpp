#include "engine/core/number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/decimal_read.h"

namespace eng::number {

namespace {

// libstdc++ has floating point from_chars; the phone's libc++ does not (it says so by
// leaving this macro out), and reads through strtod in the "C" locale instead
template <class T>
detail::DecimalRead ReadDecimal(std::string_view text, T& value) {
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return {static_cast<std::size_t>(end - text.data()), error};
#else
    return detail::ReadDecimal(text, value);
#endif
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text, Blanks blanks) {
    if (blanks == Blanks::Reject) return text;
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text, Blanks blanks) {
    text = Trim(text, blanks);
    if (text.empty()) return std::nullopt;
    const bool negative = text.front() == '-';
    std::string_view digits = text;
    if (text.front() == '+' || text.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
    }
    // from_chars takes the minus sign itself, so the minimum value parses directly
    const std::string_view source = negative ? text : digits;
    T value{};
    const auto [end, error] = std::from_chars(source.data(), source.data() + source.size(), value);
    if (error != std::errc() || end != source.data() + source.size()) return std::nullopt;
    return value;
}

// Rough decimal magnitude of a plain decimal text, enough to tell an overflow
// from an underflow once from_chars reports the value out of range.
bool LooksHuge(std::string_view text) {
    long long firstDigit = 0;
    bool seenPoint = false;
    bool found = false;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            seenPoint = true;
        } else if (IsDigit(c)) {
            if (!found && c != '0') found = true;
            if (!seenPoint && found) ++integerDigits;
            if (seenPoint && !found) ++leadingFractionZeros;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        std::string_view e = text.substr(i + 1);
        if (!e.empty() && e.front() == '+') e.remove_prefix(1);
        long long parsed = 0;
        const auto result = std::from_chars(e.data(), e.data() + e.size(), parsed);
        if (result.ec == std::errc::result_out_of_range) {
            exponent = e.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        } else {
            exponent = parsed;
        }
    }
    firstDigit = integerDigits > 0 ? integerDigits : -leadingFractionZeros;
    return firstDigit + exponent > 0;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text, Blanks blanks) {
    text = Trim(text, blanks);
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty()) return std::nullopt;
    if (EqualsNoCase(body, "infinity")) {
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (EqualsNoCase(body, "nan")) return std::numeric_limits<T>::quiet_NaN();
    // only plain decimals: from_chars would also take "inf", "nan(...)" and the like
    if (!IsDigit(body.front()) && body.front() != '.') return std::nullopt;
    for (char c : body) {
        if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return std::nullopt;
    }
    T value{};
    const auto [length, error] = ReadDecimal(body, value);
    if (length != body.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        if (LooksHuge(body)) return std::nullopt;
        value = 0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    if (std::isinf(value)) return std::nullopt;
    return negative ? -value : value;
}

constexpr int kMaxDecimals = 99;

void Group(std::string& integerDigits) {
    for (int i = static_cast<int>(integerDigits.size()) - 3; i > 0; i -= 3) {
        integerDigits.insert(static_cast<std::size_t>(i), 1, ',');
    }
}

std::string JoinFixed(bool negative, std::string integerPart, std::string_view fraction, bool grouping) {
    if (grouping) Group(integerPart);
    std::string out;
    out.reserve(integerPart.size() + fraction.size() + 2);
    if (negative) out.push_back('-');
    out += integerPart;
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

std::string Shortest(bool negative, std::string_view sci, int minimumPrecision) {
    // sci is "d[.ddd]e[+-]XX" from to_chars, already the shortest round trip
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits sit as 0.ddd x 10^scale
    const int limit = std::max(count, minimumPrecision);
    std::string out;
    if (negative) out.push_back('-');
    if (scale > limit || scale < -3) {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(scale));
    }
    return out;
}

template <class T>
std::string FormatShortestOf(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const bool negative = std::signbit(value);
    if (value == 0) return negative ? "-0" : "0";
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific);
    return Shortest(negative, std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
                    precision);
}

}  // namespace

std::optional<int> ParseInt(std::string_view text, Blanks blanks) { return ParseInteger<int>(text, blanks); }
std::optional<std::int64_t> ParseInt64(std::string_view text, Blanks blanks) {
    return ParseInteger<std::int64_t>(text, blanks);
}
std::optional<float> ParseFloat(std::string_view text, Blanks blanks) { return ParseFloating<float>(text, blanks); }
std::optional<double> ParseDouble(std::string_view text, Blanks blanks) {
    return ParseFloating<double>(text, blanks);
}

std::string FormatInt(std::int64_t value) { return fmt::format("{}", value); }

std::string FormatShortest(double value) { return FormatShortestOf(value, 15); }
std::string FormatShortest(float value) { return FormatShortestOf(value, 7); }

std::string FormatFixed(double value, int decimals, bool grouping) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const std::string zeros(static_cast<std::size_t>(decimals), '0');
    // below a tenth of the last place nothing can round up, and the exact
    // expansion of a tiny value would run to a thousand digits
    // a player never sees "-0.0": a result of zero carries no sign
    if (magnitude < std::pow(10.0, -(decimals + 1))) return JoinFixed(false, "0", zeros, grouping);

    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    const int fractionBits = std::max(0, std::numeric_limits<double>::digits - binaryExponent);
    // every fraction bit adds one decimal place, so this many places is the exact value
    const int places = std::max(fractionBits, decimals + 1);
    // at most 309 integer digits and, past the early return above, about 400 places
    std::array<char, 1024> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, places);
    if (result.ec != std::errc()) return JoinFixed(false, "0", zeros, grouping);
    const std::string_view exact(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    const std::size_t point = exact.find('.');
    std::string integerPart(exact.substr(0, point));
    std::string fraction(exact.substr(point + 1, static_cast<std::size_t>(decimals)));
    // the digits are exact, so a first dropped digit of 5 or more is a half or
    // more: rounding up there is half away from zero
    if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        int i = static_cast<int>(fraction.size()) - 1;
        for (; i >= 0 && fraction[static_cast<std::size_t>(i)] == '9'; --i) fraction[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++fraction[static_cast<std::size_t>(i)];
        } else {
            int j = static_cast<int>(integerPart.size()) - 1;
            for (; j >= 0 && integerPart[static_cast<std::size_t>(j)] == '9'; --j) {
                integerPart[static_cast<std::size_t>(j)] = '0';
            }
            if (j >= 0) {
                ++integerPart[static_cast<std::size_t>(j)];
            } else {
                integerPart.insert(integerPart.begin(), '1');
            }
        }
    }
    const auto isZero = [](char c) { return c == '0'; };
    const bool zero = std::all_of(integerPart.begin(), integerPart.end(), isZero) &&
                      std::all_of(fraction.begin(), fraction.end(), isZero);
    return JoinFixed(negative && !zero, std::move(integerPart), fraction, grouping);
}

std::string FormatFixed(std::int64_t value, int decimals, bool grouping) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    return JoinFixed(negative, fmt::format("{}", magnitude), std::string(static_cast<std::size_t>(decimals), '0'),
                     grouping);
}

std::string FormatPadded(std::int64_t value, int minDigits) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = fmt::format("{}", magnitude);
    std::string out;
    if (negative) out.push_back('-');
    if (minDigits > static_cast<int>(digits.size())) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
    return out;
}

namespace {
template <class T>
T RoundEven(T value) {
    if (!std::isfinite(value)) return value;
    const T floor = std::floor(value);
    const T rest = value - floor;  // exact below 2^52, and above that there is no fraction
    T result = floor;
    if (rest > T(0.5) || (rest == T(0.5) && std::fmod(floor, T(2)) != 0)) result = floor + 1;
    return std::copysign(result, value);  // -0.4 rounds to -0, as C# does
}
}  // namespace

double RoundHalfToEven(double value) { return RoundEven(value); }
float RoundHalfToEven(float value) { return RoundEven(value); }

double RoundHalfToEven(double value, int digits) {
    static constexpr std::array<double, 16> kPowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    digits = std::clamp(digits, 0, 15);
    if (!(std::fabs(value) < 1e16)) return value;
    const double power = kPowers[static_cast<std::size_t>(digits)];
    return RoundHalfToEven(value * power) / power;
}

float RoundHalfToEven(float value, int digits) {
    return static_cast<float>(RoundHalfToEven(static_cast<double>(value), digits));
}

float RoundHalfToEvenScaledInFloat(float value, int digits) {
    static constexpr std::array<float, 7> kPowers = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f};
    digits = std::clamp(digits, 0, 6);
    if (!(std::fabs(value) < 1e8f)) return value;
    const float power = kPowers[static_cast<std::size_t>(digits)];
    return RoundHalfToEven(value * power) / power;
}

std::int64_t RoundToInt64(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfToEven(value);
    if (rounded >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

}  // namespace eng::number
