#include "engine/ui/font.h"

#include <limits>

#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/ui/ui_generation.h"

namespace eng::ui {

float FixedAdvanceFont::Advance(char32_t codePoint, int size, bool bold, bool italic) {
    (void)size;
    (void)bold;
    (void)italic;
    auto it = overrides_.find(codePoint);
    return it != overrides_.end() ? it->second : advance_;
}

struct TtfFont::Handle {
    std::vector<TTF_Font*> fonts;  // null for a file that failed to open
};

TtfFont::TtfFont(std::vector<std::string> paths) : paths_(std::move(paths)) {}

TtfFont::~TtfFont() {
    for (auto& [key, h] : open_) {
        for (TTF_Font* f : h->fonts) {
            if (f != nullptr && TTF_WasInit()) TTF_CloseFont(f);
        }
        delete h;
    }
}

TtfFont::Handle* TtfFont::Open(int size, bool bold, bool italic) {
    if (size <= 0) size = 1;
    // a size from bad data must not overflow the key; no font opens that large anyway
    constexpr int kLargest = (std::numeric_limits<int>::max() - 3) / 4;
    if (size > kLargest) size = kLargest;
    int key = size * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    auto* h = new Handle();
    open_[key] = h;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::Error(std::string("font system failed to start: ") + TTF_GetError());
        return h;
    }
    for (const auto& path : paths_) {
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (f == nullptr) {
            log::Warning("font could not be opened: " + path + ": " + TTF_GetError());
        } else {
            TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
        }
        h->fonts.push_back(f);
    }
    return h;
}

bool TtfFont::Valid() {
    for (TTF_Font* f : Open(16, false, false)->fonts) {
        if (f != nullptr) return true;
    }
    return false;
}

float TtfFont::Advance(char32_t codePoint, int size, bool bold, bool italic) {
    Handle* h = Open(size, bold, italic);
    TTF_Font* chosen = nullptr;
    for (TTF_Font* f : h->fonts) {
        if (f == nullptr) continue;
        if (chosen == nullptr) chosen = f;
        if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0) {
            chosen = f;
            break;
        }
    }
    if (chosen == nullptr) return 0.0f;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(chosen, static_cast<Uint32>(codePoint), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return 0.0f;
    }
    return static_cast<float>(advance);
}

float TtfFont::LineHeight(int size) {
    for (TTF_Font* f : Open(size, false, false)->fonts) {
        if (f != nullptr) return static_cast<float>(TTF_FontLineSkip(f));
    }
    return static_cast<float>(size);
}

namespace fonts {

namespace {
struct Registry {
    std::unordered_map<std::string, std::shared_ptr<Font>> byName;
    std::shared_ptr<Font> fallback;
};
Registry& R() {
    static Lazy<Registry> registry;
    return registry.Get();
}
}  // namespace

void Register(const std::string& name, std::shared_ptr<Font> font) {
    R().byName[name] = std::move(font);
    SettingsChanged();
}

std::shared_ptr<Font> Get(const std::string& name) {
    auto& r = R();
    if (!name.empty()) {
        auto it = r.byName.find(name);
        if (it != r.byName.end() && it->second) return it->second;
    }
    return Default();
}

void SetDefault(std::shared_ptr<Font> font) {
    R().fallback = std::move(font);
    SettingsChanged();
}

std::shared_ptr<Font> Default() {
    auto& r = R();
    if (!r.fallback) {
        auto ttf = std::make_shared<TtfFont>(std::vector<std::string>{kDefaultFontPath, kLatinFontPath});
        if (ttf->Valid()) {
            r.fallback = ttf;
        } else {
            log::Warning("labels measure with a fixed-width stand-in font");
            r.fallback = std::make_shared<FixedAdvanceFont>(16.0f);
        }
    }
    return r.fallback;
}

}  // namespace fonts

}  // namespace eng::ui
