#include "lobby/pages/name_filter.h"

#include <iterator>
#include <vector>

#include "engine/core/utf.h"

namespace Orvane::NameFilter {
namespace {

struct Range {
    char32_t from, to;
};

// Letters, digits and marks of the scripts players write names in. Anything outside these
// ranges is refused, so a symbol or control added to Unicode later never slips through.
constexpr Range kAllowed[] = {
    {0x30, 0x39},      {0x41, 0x5A},      {0x61, 0x7A},      {0x2D, 0x2D},      {0x5F, 0x5F},
    {0xAA, 0xAA},      {0xB5, 0xB5},      {0xBA, 0xBA},      {0xC0, 0xD6},      {0xD8, 0xF6},
    {0xF8, 0x2FF},     {0x300, 0x36F},    {0x370, 0x373},    {0x376, 0x377},    {0x37B, 0x37D},
    {0x386, 0x386},    {0x388, 0x3FF},    {0x400, 0x481},    {0x483, 0x52F},    {0x531, 0x556},
    {0x561, 0x587},    {0x591, 0x5BD},    {0x5C1, 0x5C2},    {0x5D0, 0x5EA},    {0x610, 0x61A},
    {0x620, 0x669},    {0x66E, 0x6D3},    {0x6D5, 0x6DC},    {0x6DF, 0x6FC},    {0x900, 0x963},
    {0x966, 0x96F},    {0x971, 0x97F},    {0xE01, 0xE3A},    {0xE40, 0xE4E},    {0xE50, 0xE59},
    {0x1100, 0x11FF},  {0x1E00, 0x1FBC},  {0x1FC2, 0x1FCC},  {0x1FD0, 0x1FDB},  {0x1FE0, 0x1FEC},
    {0x1FF2, 0x1FFC},  {0x3041, 0x3096},  {0x3099, 0x309A},  {0x309D, 0x309F},  {0x30A1, 0x30FA},
    {0x30FC, 0x30FF},  {0x3105, 0x312F},  {0x3131, 0x318E},  {0x31F0, 0x31FF},  {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},  {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},  {0xFF10, 0xFF19},  {0xFF21, 0xFF3A},
    {0xFF41, 0xFF5A},  {0xFF66, 0xFF9F},  {0x20000, 0x2FA1F}, {0x30000, 0x3134F},
};

// Combining marks: a cut never leaves a letter without the marks written after it.
bool IsMark(char32_t cp) {
    return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x483 && cp <= 0x489) || (cp >= 0x591 && cp <= 0x5BD) ||
           (cp >= 0x610 && cp <= 0x61A) || (cp >= 0x64B && cp <= 0x65F) || (cp >= 0x900 && cp <= 0x903) ||
           (cp >= 0x93A && cp <= 0x94F) || (cp >= 0xE31 && cp <= 0xE3A && cp != 0xE32 && cp != 0xE33) ||
           (cp >= 0xE47 && cp <= 0xE4E) || cp == 0x3099 || cp == 0x309A;
}

struct Piece {
    std::string_view bytes;
    char32_t cp;
};

}  // namespace

bool IsAllowed(char32_t cp) {
    for (const Range& r : kAllowed)
        if (cp >= r.from && cp <= r.to) return true;
    return false;
}

bool IsWellFormedUtf8(std::string_view text) {
    for (auto it = eng::utf::CodePoints(text).begin(); it != eng::utf::CodePoints(text).end(); ++it)
        if (eng::utf::Encode(*it) != it.Bytes()) return false;
    return true;
}

Result Filter(std::string_view input) {
    std::vector<Piece> kept;
    const eng::utf::CodePoints points(input);
    for (auto it = points.begin(); it != points.end(); ++it) {
        // a broken byte decodes as U+FFFD, which is no letter; a real one is not either
        if (eng::utf::Encode(*it) != it.Bytes() || !IsAllowed(*it)) continue;
        // a mark with nothing before it to sit on is dropped
        if (IsMark(*it) && kept.empty()) continue;
        kept.push_back({it.Bytes(), *it});
    }
    std::size_t units = 0;
    for (const Piece& p : kept) units += eng::utf::Utf16Units(p.cp);
    Result result;
    if (units > kMaxUnits) {
        std::size_t n = 0;
        std::size_t count = 0;
        while (count < kept.size() && n + eng::utf::Utf16Units(kept[count].cp) <= kMaxUnits)
            n += eng::utf::Utf16Units(kept[count++].cp);
        // a letter whose marks would be cut away goes with them
        while (count > 0 && count < kept.size() && IsMark(kept[count].cp)) --count;
        kept.resize(count);
        units = 0;
        for (const Piece& p : kept) units += eng::utf::Utf16Units(p.cp);
    } else if (units == 0) {
        result.hintLanguageId = 8025;
    } else if (units < kMinUnits) {
        result.hintLanguageId = 8024;
    }
    for (const Piece& p : kept) result.text.append(p.bytes);
    result.confirmEnabled = units >= kMinUnits;
    return result;
}

bool IsStorable(std::string_view name) {
    if (name.empty() || !IsWellFormedUtf8(name)) return false;
    if (eng::utf::Utf16Length(name) > kMaxUnits) return false;
    for (char32_t cp : eng::utf::CodePoints(name))
        if (!IsAllowed(cp)) return false;
    return true;
}

}  // namespace Orvane::NameFilter
