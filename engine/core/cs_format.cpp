#include "engine/core/cs_format.h"

#include <optional>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/number.h"
#include "engine/core/utf.h"

namespace eng {

CsArg& CsArg::operator=(const CsArg& other) {
    if (this == &other) return *this;
    kind_ = other.kind_;
    bits_ = other.bits_;
    signed_ = other.signed_;
    unsigned_ = other.unsigned_;
    bool_ = other.bool_;
    float_ = other.float_;
    double_ = other.double_;
    char_ = other.char_;
    time_ = other.time_;
    // a single char is viewed in place, so the view must follow the copy
    text_ = other.text_.data() == &other.char_ ? std::string_view(&char_, 1) : other.text_;
    return *this;
}

namespace {

// Bounds that keep a bad language text from asking for megabytes of padding.
constexpr int kMaxIndex = 999999;
constexpr int kMaxAlignment = 999;
constexpr int kMaxPrecision = 99;

struct Spec {
    char letter = '\0';  // '\0' when no format was given
    int precision = -1;  // -1 when the letter has no digits
};

std::optional<Spec> ParseNumericSpec(std::string_view text) {
    Spec spec;
    if (text.empty()) return spec;
    const char c = text[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    spec.letter = c;
    const std::string_view digits = text.substr(1);
    if (digits.empty()) return spec;
    if (digits.size() > 2) return std::nullopt;
    const auto precision = number::ParseInt(digits);
    if (!precision || digits[0] == '+' || digits[0] == '-' || *precision > kMaxPrecision) return std::nullopt;
    spec.precision = *precision;
    return spec;
}

std::string IntegerDigits(const CsArg& arg, bool& negative) {
    if (arg.GetKind() == CsArg::Kind::Unsigned) {
        negative = false;
        return fmt::format("{}", arg.Unsigned());
    }
    const std::int64_t v = arg.Signed();
    negative = v < 0;
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    return fmt::format("{}", magnitude);
}

std::string JoinInteger(bool negative, std::string digits, int decimals, bool grouping) {
    if (grouping) {
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), 1, ',');
    }
    std::string out = negative ? "-" : "";
    out += digits;
    if (decimals > 0) {
        out.push_back('.');
        out.append(static_cast<std::size_t>(decimals), '0');
    }
    return out;
}

std::optional<std::string> FormatInteger(const CsArg& arg, const Spec& spec) {
    bool negative = false;
    switch (spec.letter) {
        case '\0':
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            if (spec.precision >= 0) return std::nullopt;
            return JoinInteger(arg.GetKind() == CsArg::Kind::Signed && arg.Signed() < 0, IntegerDigits(arg, negative), 0,
                               false);
        case 'D':
        case 'd': {
            std::string digits = IntegerDigits(arg, negative);
            if (spec.precision > static_cast<int>(digits.size())) {
                digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
            }
            return (negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            std::uint64_t bits = arg.GetKind() == CsArg::Kind::Unsigned ? arg.Unsigned()
                                                                        : static_cast<std::uint64_t>(arg.Signed());
            if (arg.Bits() < 64) bits &= (std::uint64_t{1} << arg.Bits()) - 1;
            const int width = std::max(spec.precision, 1);
            return spec.letter == 'X' ? fmt::format("{:0{}X}", bits, width) : fmt::format("{:0{}x}", bits, width);
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const int decimals = spec.precision < 0 ? 2 : spec.precision;
            std::string digits = IntegerDigits(arg, negative);
            return JoinInteger(negative, std::move(digits), decimals, spec.letter == 'N' || spec.letter == 'n');
        }
        default: return std::nullopt;
    }
}

template <class T>
std::optional<std::string> FormatFloating(T value, const Spec& spec) {
    switch (spec.letter) {
        case '\0':
        case 'G':
        case 'g':
        case 'R':
        case 'r':
            if (spec.precision >= 0) return std::nullopt;
            return number::FormatShortest(value);
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return number::FormatFixed(static_cast<double>(value), spec.precision < 0 ? 2 : spec.precision,
                                       spec.letter == 'N' || spec.letter == 'n');
        default: return std::nullopt;  // D and X are for integers only
    }
}

std::optional<std::string> FormatArg(const CsArg& arg, std::string_view format) {
    switch (arg.GetKind()) {
        case CsArg::Kind::Text: return std::string(arg.Text());
        case CsArg::Kind::Bool: return std::string(arg.Bool() ? "True" : "False");
        case CsArg::Kind::Time: return civil::Format(arg.Time(), format);
        default: break;
    }
    const auto spec = ParseNumericSpec(format);
    if (!spec) return std::nullopt;
    switch (arg.GetKind()) {
        case CsArg::Kind::Float: return FormatFloating(arg.Float(), *spec);
        case CsArg::Kind::Double: return FormatFloating(arg.Double(), *spec);
        default: return FormatInteger(arg, *spec);
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at i into value; false as soon as the number passes max.
bool ReadBoundedNumber(std::string_view body, std::size_t& i, int max, int& value) {
    value = 0;
    while (i < body.size() && IsDigit(body[i])) {
        value = value * 10 + (body[i] - '0');
        if (value > max) return false;
        ++i;
    }
    return true;
}

// Parses the inside of one "{...}" and formats it; the reason goes to error on a fault.
std::optional<std::string> FormatItem(std::string_view body, std::span<const CsArg> args, std::string& error) {
    std::size_t i = 0;
    int index = 0;
    if (i >= body.size() || !IsDigit(body[i])) {
        error = "placeholder without an index";
        return std::nullopt;
    }
    if (!ReadBoundedNumber(body, i, kMaxIndex, index)) {
        error = "index too large";
        return std::nullopt;
    }
    while (i < body.size() && body[i] == ' ') ++i;
    int alignment = 0;
    if (i < body.size() && body[i] == ',') {
        ++i;
        while (i < body.size() && body[i] == ' ') ++i;
        const bool left = i < body.size() && body[i] == '-';
        if (left) ++i;
        if (i >= body.size() || !IsDigit(body[i])) {
            error = "bad alignment";
            return std::nullopt;
        }
        if (!ReadBoundedNumber(body, i, kMaxAlignment, alignment)) {
            error = "alignment too large";
            return std::nullopt;
        }
        if (left) alignment = -alignment;
        while (i < body.size() && body[i] == ' ') ++i;
    }
    std::string_view format;
    if (i < body.size()) {
        if (body[i] != ':') {
            error = "unexpected character in placeholder";
            return std::nullopt;
        }
        format = body.substr(i + 1);
    }
    if (static_cast<std::size_t>(index) >= args.size()) {
        error = fmt::format("no argument {} (given {})", index, args.size());
        return std::nullopt;
    }
    auto text = FormatArg(args[static_cast<std::size_t>(index)], format);
    if (!text) {
        error = fmt::format("format \"{}\" does not apply to argument {}", format, index);
        return std::nullopt;
    }
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = utf::Utf16Length(*text);
    if (length < width) {
        if (alignment > 0) {
            text->insert(0, width - length, ' ');
        } else {
            text->append(width - length, ' ');
        }
    }
    return text;
}

}  // namespace

CsFormatResult CsFormatChecked(std::string_view format, std::span<const CsArg> args) {
    CsFormatResult result;
    std::string& out = result.text;
    out.reserve(format.size() + 16);
    auto fail = [&result](std::string reason) {
        if (result.ok) result.error = std::move(reason);
        result.ok = false;
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t brace = format.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, brace - i));
        i = brace;
        const bool doubled = i + 1 < format.size() && format[i + 1] == format[i];
        if (doubled) {
            out.push_back(format[i]);
            i += 2;
            continue;
        }
        if (format[i] == '}') {
            fail("unmatched '}'");
            out.push_back('}');
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        const std::size_t reopen = format.find('{', i + 1);
        if (close == std::string_view::npos || reopen < close) {
            fail("unclosed '{'");
            const std::size_t end = reopen == std::string_view::npos ? format.size() : reopen;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        std::string error;
        auto item = FormatItem(format.substr(i + 1, close - i - 1), args, error);
        if (item) {
            out += *item;
        } else {
            fail(std::move(error));
            out.append(format.substr(i, close + 1 - i));
        }
        i = close + 1;
    }
    return result;
}

namespace cs_format_detail {
std::string FormatOrWarn(std::string_view format, std::span<const CsArg> args) {
    CsFormatResult result = CsFormatChecked(format, args);
    if (!result.ok) log::Warning(fmt::format("format text \"{}\": {}", format, result.error));
    return std::move(result.text);
}
}  // namespace cs_format_detail

}  // namespace eng
