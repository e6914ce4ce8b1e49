#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_generation.h"

namespace eng::ui {

struct Registration;

class Font;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrap { Wrap = 0, Overflow = 1 };
enum class VerticalWrap { Truncate = 0, Overflow = 1 };

// A label's own copy of its font material: the outline it draws with. Changing it
// never touches another label.
struct TextMaterial {
    std::string name;
    glm::vec4 outlineColor{1.0f};
    float outlineWidth = 0.0f;
    float faceDilate = 0.0f;
    float outlineSoftness = 0.0f;
    float outlineBump = 0.0f;  // 1 turns the outline on
    friend bool operator==(const TextMaterial&, const TextMaterial&) = default;
};

// A laid-out stretch of a label: a span, or the share of one that fits on one line.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    int size = 14;
    bool bold = false;
    bool italic = false;
    std::string sprite;
    int line = 0;
    float x = 0.0f;  // from the rect's left edge, alignment applied
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<float> lineTop;  // from the rect's top edge downwards, alignment applied
    std::vector<float> lineWidth;
    std::vector<float> lineHeight;
    float width = 0.0f;
    float height = 0.0f;
};

class Text : public Graphic, public ILayoutElement {
public:
    friend struct Registration;
    Text() = default;
    Text(const Text&) = default;

    const std::string& GetText() const { return text_; }
    // Every writer of the text goes through here; labels that limit their text override it.
    virtual void SetText(std::string text);
    const std::string& FontName() const { return font_; }
    void SetFontName(std::string name);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle Style() const { return style_; }
    void SetStyle(FontStyle s);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool RichText() const { return richText_; }
    void SetRichText(bool on);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    HorizontalWrap HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrap w);
    VerticalWrap VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrap w) { verticalOverflow_ = w; }
    const TextMaterial& FontMaterial() const { return material_; }
    void SetFontMaterial(const TextMaterial& m) { material_ = m; }

    std::shared_ptr<Font> GetFont() const;
    // Advance of one character at the label's size, regular style.
    float CharacterAdvance(char32_t codePoint) const;
    // The advance of each UTF-16 unit of text: a character outside the basic plane
    // puts its advance on its first unit and 0 on the second.
    std::vector<float> UnitAdvances(std::string_view text) const;
    // Sum of the unit advances: the width the characters take when drawn in one line.
    float TextWidth(std::string_view text) const;
    // The longest prefix whose width stays within limit (equal fits); never splits a character.
    std::string PrefixWithin(std::string_view text, float limit) const;

    // The text as drawn in the rect: spans broken into lines (wrapping when asked).
    const TextLayout& Layout() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    TextLayout Build(float wrapWidth, float rectWidth, float rectHeight) const;
    void Dirty() {
        layoutValid_ = false;
        SettingsChanged();  // its preferred size may have changed
    }

    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    FontStyle style_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    HorizontalWrap horizontalOverflow_ = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow_ = VerticalWrap::Truncate;
    TextMaterial material_;

    mutable TextLayout layout_;
    mutable bool layoutValid_ = false;
    mutable glm::vec2 layoutRect_{-1.0f};
    mutable glm::vec4 layoutColor_{-1.0f};
};

}  // namespace eng::ui
