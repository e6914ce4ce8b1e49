#include "engine/render/glyph_look.h"

#include <algorithm>

namespace eng::render {
namespace {

// below this many pixels a dense glyph's strokes sit closer than a bold stroke and an outline are wide
constexpr int kDenseSmallPx = 48;

}  // namespace

bool IsDenseScript(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF)      // kana
           || (cp >= 0x3400 && cp <= 0x4DBF)   // ideographs, extension A
           || (cp >= 0x4E00 && cp <= 0x9FFF)   // ideographs
           || (cp >= 0xAC00 && cp <= 0xD7AF)   // hangul
           || (cp >= 0xF900 && cp <= 0xFAFF)   // compatibility ideographs
           || (cp >= 0x20000 && cp <= 0x2FA1F);  // supplementary ideographs
}

GlyphLook LookOf(char32_t cp, int px, bool bold, bool outlined) {
    const bool thin = IsDenseScript(cp) && px < kDenseSmallPx;
    GlyphLook look;
    look.bold = bold && !thin;
    if (outlined) look.outline = thin ? std::max(1, px / 24) : std::max(1, px / 12);
    return look;
}

}  // namespace eng::render
