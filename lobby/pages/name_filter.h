#pragma once

#include <string>
#include <string_view>

// The profile name editor's rules. A name keeps letters, digits and marks of every script,
// the hyphen-minus and the low line; everything else (spaces, punctuation, symbols, emoji,
// controls, broken bytes) is removed. It is cut to ten UTF-16 units at a character
// boundary, never inside a surrogate pair and never between a letter and its marks.
namespace Orvane::NameFilter {

inline constexpr std::size_t kMaxUnits = 10;
inline constexpr std::size_t kMinUnits = 3;

struct Result {
    std::string text;  // the filtered, cut text
    int hintLanguageId = 0;  // 0: no hint
    bool confirmEnabled = false;
};

bool IsAllowed(char32_t cp);
// The text as the editor shows it after a change.
Result Filter(std::string_view input);
// Whether a name may be stored: well-formed UTF-8 of allowed characters, 1 to 10 units.
bool IsStorable(std::string_view name);
bool IsWellFormedUtf8(std::string_view text);

}  // namespace Orvane::NameFilter
