/*
 * Rasterises characters on first request and packs their alpha into one square page. Get looks in
 * the glyph map, then asks Fonts for the opened fonts of that size and style, renders with the
 * first that has the character and copies the result onto the current shelf. When no room is left,
 * ClearPage empties page and map together and raises the generation, so a caller holding a Glyph
 * has to compare Generation and fetch again.
 */
#include "engine/render/glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/ui/font.h"

namespace eng::render::glyphs {

namespace {

constexpr int kPageSize = 2048;
constexpr int kPad = 1;

// Glyphs fill the page in shelves from the top down: shelfX is the next free column, shelfY the
// shelf's top and shelfH its tallest glyph so far.
struct Cache {
    CpuImage page;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<std::uint32_t, std::vector<TTF_Font*>> fonts;  // by size, style, outline
    int shelfX = 0, shelfY = 0, shelfH = 0;
    std::uint64_t generation = 0;
    bool ttfFailed = false;
    Cache() {
        page.width = page.height = kPageSize;
        page.channels = 1;
        page.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
    }
    ~Cache() {
        for (auto& [key, list] : fonts) {
            for (TTF_Font* f : list) {
                if (f != nullptr) TTF_CloseFont(f);
            }
        }
    }
};

Lazy<Cache> g_cache;

Cache& C() { return g_cache.Get(); }

const std::vector<TTF_Font*>& Fonts(int size, bool bold, bool italic, int outline) {
    auto& c = C();
    // Outline is at most 16 when it comes from Get, so 16 << 2 = 64 stays below the size, which
    // starts at bit 8.
    std::uint32_t key = (static_cast<std::uint32_t>(size) << 8) | (static_cast<std::uint32_t>(outline) << 2) |
                        (bold ? 1u : 0u) | (italic ? 2u : 0u);
    auto it = c.fonts.find(key);
    if (it != c.fonts.end()) return it->second;
    std::vector<TTF_Font*> list;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        // After a failure an empty list is cached for this key, so the key is not tried again;
        // ttfFailed keeps the error to one log line.
        if (!c.ttfFailed) log::Error(std::string("glyphs: TTF_Init failed: ") + TTF_GetError());
        c.ttfFailed = true;
    } else {
        for (const char* path : {ui::fonts::kDefaultFontPath, ui::fonts::kLatinFontPath}) {
            TTF_Font* f = TTF_OpenFont(path, size);
            if (f != nullptr) {
                TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
                if (outline > 0) TTF_SetFontOutline(f, outline);
                TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            }
            // A null is kept too, so a font that did not open is not tried again on each call;
            // users of the list skip it.
            list.push_back(f);
        }
    }
    return c.fonts.emplace(key, std::move(list)).first->second;
}

void ClearPage(Cache& c) {
    std::fill(c.page.pixels.begin(), c.page.pixels.end(), 0);
    c.glyphs.clear();
    c.shelfX = c.shelfY = c.shelfH = 0;
    ++c.generation;
    ++c.page.version;
}

}  // namespace

Glyph Get(char32_t cp, int pixelSize, bool bold, bool italic, int outline) {
    auto& c = C();
    pixelSize = std::clamp(pixelSize, 4, 256);
    outline = std::clamp(outline, 0, 16);
    std::uint64_t key = (static_cast<std::uint64_t>(cp) << 24) | (static_cast<std::uint64_t>(pixelSize) << 8) |
                        (static_cast<std::uint64_t>(outline) << 2) | (bold ? 1u : 0u) | (italic ? 2u : 0u);
    auto it = c.glyphs.find(key);
    if (it != c.glyphs.end()) return it->second;
    Glyph g;
    TTF_Font* font = nullptr;
    for (TTF_Font* f : Fonts(pixelSize, bold, italic, outline)) {
        if (f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0) {
            font = f;
            break;
        }
    }
    SDL_Surface* surf = nullptr;
    if (font != nullptr) {
        SDL_Color white{255, 255, 255, 255};
        surf = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), white);
    }
    if (surf == nullptr) {
        // The invalid glyph is cached as well, so the fonts are not searched for it again until
        // the page is cleared.
        c.glyphs[key] = g;
        return g;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surf);
    if (rgba == nullptr) {
        c.glyphs[key] = g;
        return g;
    }
    int w = rgba->w, h = rgba->h;
    // A glyph that would cross the right edge starts a new shelf: at shelfX 2030 a width of 20
    // gives 2030 + 20 + 1 = 2051, over 2048.
    if (c.shelfX + w + kPad > kPageSize) {
        c.shelfX = 0;
        c.shelfY += c.shelfH + kPad;
        c.shelfH = 0;
    }
    if (c.shelfY + h + kPad > kPageSize) {
        // the page is full: start again; labels fetch their glyphs anew next frame
        ClearPage(c);
    }
    // Read after the wrap and the clear, since both move the shelf.
    int x = c.shelfX, y = c.shelfY;
    if (w <= kPageSize && h <= kPageSize) {
        SDL_LockSurface(rgba);
        for (int row = 0; row < h; ++row) {
            const auto* src = static_cast<const Uint32*>(rgba->pixels) + row * (rgba->pitch / 4);
            std::uint8_t* dst = c.page.pixels.data() + static_cast<size_t>(y + row) * kPageSize + x;
            // ARGB8888 keeps alpha in the top byte; the colour is plain white and is dropped.
            for (int col = 0; col < w; ++col) dst[col] = static_cast<std::uint8_t>(src[col] >> 24);
        }
        SDL_UnlockSurface(rgba);
        c.shelfX += w + kPad;
        c.shelfH = std::max(c.shelfH, h);
        ++c.page.version;
        float inv = 1.0f / kPageSize;
        g.uv = {x * inv, y * inv, (x + w) * inv, (y + h) * inv};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.ascent = static_cast<float>(TTF_FontAscent(font) + outline);
        g.valid = true;
    }
    SDL_FreeSurface(rgba);
    c.glyphs[key] = g;
    return g;
}

const CpuImage& Page() { return C().page; }
TextureId PageId() { return textures::OfImage(&C().page); }
std::uint64_t Generation() { return C().generation; }

}  // namespace eng::render::glyphs
