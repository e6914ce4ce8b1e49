#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::ui {

// Glyph metrics, the same ones the renderer draws with, so measured text and drawn
// text agree. Sizes are in design units (the label's font size).
class Font {
public:
    virtual ~Font() = default;
    // Horizontal advance of the code point's glyph; 0 for a glyph the font lacks.
    virtual float Advance(char32_t codePoint, int size, bool bold, bool italic) = 0;
    virtual float LineHeight(int size) = 0;
};

// Every character the same width unless told otherwise; for tests and tools.
class FixedAdvanceFont final : public Font {
public:
    explicit FixedAdvanceFont(float advance, float lineHeight = 0.0f) : advance_(advance), lineHeight_(lineHeight) {}
    void SetAdvance(char32_t codePoint, float advance) { overrides_[codePoint] = advance; }
    float Advance(char32_t codePoint, int size, bool bold, bool italic) override;
    float LineHeight(int size) override { return lineHeight_ > 0.0f ? lineHeight_ : static_cast<float>(size); }

private:
    float advance_;
    float lineHeight_;
    std::unordered_map<char32_t, float> overrides_;
};

// TrueType font files read through SDL2_ttf; needs no window. Each character is
// measured in the first file that has a glyph for it (the CJK font has no Latin
// letters, so a Latin font follows it).
class TtfFont final : public Font {
public:
    explicit TtfFont(std::vector<std::string> paths);
    explicit TtfFont(std::string path) : TtfFont(std::vector<std::string>{std::move(path)}) {}
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    // False when the file could not be opened (every advance is then 0).
    bool Valid();
    float Advance(char32_t codePoint, int size, bool bold, bool italic) override;
    float LineHeight(int size) override;

private:
    struct Handle;
    // The opened files at one size and style, in fallback order.
    Handle* Open(int size, bool bold, bool italic);
    std::vector<std::string> paths_;
    std::unordered_map<int, Handle*> open_;
};

namespace fonts {
// The CJK font every label falls back to.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
inline constexpr const char* kLatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void Register(const std::string& name, std::shared_ptr<Font> font);
// The font registered under name, else the default.
std::shared_ptr<Font> Get(const std::string& name);
void SetDefault(std::shared_ptr<Font> font);
// The CJK font, opened on first use (a fixed-advance stand-in, logged, if it cannot be).
std::shared_ptr<Font> Default();
}  // namespace fonts

}  // namespace eng::ui
