#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers read and written the same on every machine: "." is the decimal
// point, no locale is consulted. Texts match what the game's C# texts show.
namespace eng::number {

// Reject: the whole text must be the number. Allow: blanks (space, tab, line
// breaks) may stand around it, as config arrays like "[1, 2]" need.
enum class Blanks { Reject, Allow };

// An optional sign then decimal digits; out of range is a failure.
std::optional<int> ParseInt(std::string_view text, Blanks blanks = Blanks::Reject);
std::optional<std::int64_t> ParseInt64(std::string_view text, Blanks blanks = Blanks::Reject);
// Decimal with optional fraction and exponent ("1.5", ".5", "2e3"), or
// "Infinity" / "NaN" in any case. Hex and thousands separators are refused;
// a value too large for the type is a failure, a tiny one reads as 0.
std::optional<float> ParseFloat(std::string_view text, Blanks blanks = Blanks::Reject);
std::optional<double> ParseDouble(std::string_view text, Blanks blanks = Blanks::Reject);

std::string FormatInt(std::int64_t value);

// The shortest text that reads back as the same value (0.1f gives "0.1", 1.0
// gives "1"); scientific ("1E+15", "1E-05") once the exponent reaches 15
// significant places for double or 7 for float, or drops below -4. Infinity
// and NaN read "Infinity", "-Infinity", "NaN"; negative zero keeps its sign.
std::string FormatShortest(double value);
std::string FormatShortest(float value);

// Fixed point with `decimals` places. The exact binary value is rounded, and an
// exact half goes away from zero: 0.125 gives "0.13", but 1.005 (stored as
// 1.00499999...) gives "1.00". With grouping, thousands are split by ",".
// These texts are shown to players, so a result of zero has no sign: -0.001
// and -0.0 give "0.00", never "-0.00".
std::string FormatFixed(double value, int decimals, bool grouping = false);
std::string FormatFixed(std::int64_t value, int decimals, bool grouping = false);

// At least minDigits digits, zero padded after the sign: (-5, 2) gives "-05".
std::string FormatPadded(std::int64_t value, int minDigits);

// Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double RoundHalfToEven(double value);
float RoundHalfToEven(float value);
// To `digits` places (0 to 15; 0 to 6 for float) by scaling, rounding and
// scaling back in binary, as C# does: the scaled product decides, so 2.135
// gives 2.13 (213.49999...) while 2.675 gives 2.68 (the product is 267.5).
// Values of 1e16 and beyond come back unchanged.
double RoundHalfToEven(double value, int digits);
// A float is widened first and rounded as a double, as C#'s Math.Round takes
// a float: 1.45f (1.4500000477) gives 1.5 and 1.55f (1.5499999523) gives 1.5.
float RoundHalfToEven(float value, int digits);
// Scales and rounds in float, as MathF.Round(float, digits) does (0 to 6
// places; 1e8 and beyond unchanged): 1.45f gives 1.4 and 1.55f gives 1.6.
float RoundHalfToEvenScaledInFloat(float value, int digits);
// Nearest integer, halves to even; saturates at the int64 range, NaN gives 0.
std::int64_t RoundToInt64(double value);

}  // namespace eng::number
