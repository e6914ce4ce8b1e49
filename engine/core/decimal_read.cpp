#include "engine/core/decimal_read.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>  // newlocale, strtod_l (POSIX 2008; bionic from API 21)

namespace eng::number::detail {

namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

double Read(const char* text, char** end, double*) { return strtod_l(text, end, CLocale()); }
float Read(const char* text, char** end, float*) { return strtof_l(text, end, CLocale()); }

template <class T>
DecimalRead ReadAs(std::string_view text, T& value) {
    // only a digit or a point opens a plain decimal, so strtod never skips blanks or reads a word
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) {
        return {0, std::errc::invalid_argument};
    }
    // only what a plain decimal may hold: strtod would also read "0x1p3" as hex
    std::size_t span = 0;
    while (span < text.size()) {
        const char c = text[span];
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) break;
        ++span;
    }
    const std::string copy(text.substr(0, span));
    char* end = nullptr;
    errno = 0;
    const T read = Read(copy.c_str(), &end, static_cast<T*>(nullptr));
    const int failure = errno;
    const auto length = static_cast<std::size_t>(end - copy.c_str());
    if (length == 0) return {0, std::errc::invalid_argument};
    // from_chars leaves the value alone when it reports a range fault, and takes a subnormal
    if (failure == ERANGE && (std::isinf(read) || read == 0)) return {length, std::errc::result_out_of_range};
    value = read;
    return {length, std::errc{}};
}

}  // namespace

DecimalRead ReadDecimal(std::string_view text, double& value) { return ReadAs(text, value); }
DecimalRead ReadDecimal(std::string_view text, float& value) { return ReadAs(text, value); }

}  // namespace eng::number::detail
