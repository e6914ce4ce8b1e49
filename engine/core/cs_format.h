#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/civil_time.h"

namespace eng {

// One argument of a C# composite format, held by value or by view: it lives
// only for the call that formats it.
class CsArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text, Time };

    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    CsArg(T v) : kind_(Kind::Signed), bits_(static_cast<int>(sizeof(T) * 8)), signed_(v) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    CsArg(T v) : kind_(Kind::Unsigned), bits_(static_cast<int>(sizeof(T) * 8)), unsigned_(v) {}
    CsArg(bool v) : kind_(Kind::Bool), bool_(v) {}
    CsArg(float v) : kind_(Kind::Float), float_(v) {}
    CsArg(double v) : kind_(Kind::Double), double_(v) {}
    CsArg(char v) : kind_(Kind::Text), char_(v), text_(&char_, 1) {}
    CsArg(const char* v) : kind_(Kind::Text), text_(v != nullptr ? std::string_view(v) : std::string_view()) {}
    CsArg(char* v) : CsArg(static_cast<const char*>(v)) {}
    // any other pointer would quietly turn into a bool
    template <class T>
    CsArg(T*) = delete;
    CsArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    CsArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    CsArg(const CivilTime& v) : kind_(Kind::Time), time_(v) {}

    CsArg(const CsArg& other) { *this = other; }
    CsArg& operator=(const CsArg& other);

    Kind GetKind() const { return kind_; }
    int Bits() const { return bits_; }
    std::int64_t Signed() const { return signed_; }
    std::uint64_t Unsigned() const { return unsigned_; }
    bool Bool() const { return bool_; }
    float Float() const { return float_; }
    double Double() const { return double_; }
    std::string_view Text() const { return text_; }
    const CivilTime& Time() const { return time_; }

private:
    Kind kind_ = Kind::Text;
    int bits_ = 0;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    bool bool_ = false;
    float float_ = 0;
    double double_ = 0;
    char char_ = 0;
    std::string_view text_;
    CivilTime time_;
};

struct CsFormatResult {
    std::string text;
    bool ok = true;
    std::string error;  // the first fault found, for the log
};

// The C# composite format: "{index[,alignment][:format]}" with "{{" and "}}"
// for braces. Formats of integers: D/d[n] (digits, zero padded after the sign),
// X/x[n] (hex, two's complement at the argument's width), F/f[n] (fixed, 2
// places by default), N/n[n] (fixed with "," groups), G/g/R/r (plain). Of
// float and double: F, N, G, R; plain text is the shortest round trip ("0.1",
// "1", "1E+15"). Fixed places round the exact binary value, halves away from
// zero, and a zero result has no sign (see number::FormatFixed). bool writes "True"/"False", text is written
// as is (a format on either is ignored, as C# does), a CivilTime takes a date
// pattern ("{0:MM/dd}"). Everything is invariant culture.
//
// Texts come from language tables at run time, so a fault never throws: a
// placeholder with a missing argument, a bad index, alignment or format is
// written out as it stands, and the result says what went wrong.
CsFormatResult CsFormatChecked(std::string_view format, std::span<const CsArg> args);

namespace cs_format_detail {
std::string FormatOrWarn(std::string_view format, std::span<const CsArg> args);
}

// As CsFormatChecked, but answers the text alone and logs a warning on a fault.
template <class... A>
std::string CsFormat(std::string_view format, const A&... args) {
    const std::array<CsArg, sizeof...(A)> list{CsArg(args)...};
    return cs_format_detail::FormatOrWarn(format, list);
}

// Writes the result to out and answers whether the format was sound.
template <class... A>
bool TryCsFormat(std::string& out, std::string_view format, const A&... args) {
    const std::array<CsArg, sizeof...(A)> list{CsArg(args)...};
    CsFormatResult result = CsFormatChecked(format, list);
    out = std::move(result.text);
    return result.ok;
}

}  // namespace eng
