#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

// Reading a plain decimal ("1.5", ".5", "2e-3", no sign: the caller takes that) where the standard library lacks floating
// point std::from_chars, as the phone's libc++ does: strtod in the "C" locale, whatever
// the process locale, with from_chars' results. number.cpp uses std::from_chars where it
// exists; the tests hold the two to the same answers.
namespace eng::number::detail {

struct DecimalRead {
    std::size_t length = 0;  // characters read; 0 when the text does not start with a number
    std::errc error{};       // invalid_argument, or result_out_of_range when the value overflows
                             // or underflows to zero (a subnormal value reads as itself)
};

DecimalRead ReadDecimal(std::string_view text, double& value);
DecimalRead ReadDecimal(std::string_view text, float& value);

}  // namespace eng::number::detail
