#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/utf.h"
#include "engine/ui/font.h"

namespace eng::ui {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Dirty();
}
void Text::SetFontName(std::string name) {
    font_ = std::move(name);
    Dirty();
}
void Text::SetFontSize(int size) {
    fontSize_ = size < 1 ? 1 : size;
    Dirty();
}
void Text::SetStyle(FontStyle s) {
    style_ = s;
    Dirty();
}
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    Dirty();
}
void Text::SetRichText(bool on) {
    richText_ = on;
    Dirty();
}
void Text::SetLineSpacing(float s) {
    lineSpacing_ = s;
    Dirty();
}
void Text::SetHorizontalOverflow(HorizontalWrap w) {
    horizontalOverflow_ = w;
    Dirty();
}

std::shared_ptr<Font> Text::GetFont() const { return fonts::Get(font_); }

float Text::CharacterAdvance(char32_t codePoint) const {
    return GetFont()->Advance(codePoint, fontSize_, false, false);
}

std::vector<float> Text::UnitAdvances(std::string_view text) const {
    std::vector<float> out;
    auto font = GetFont();
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = utf::Decode(text, pos);
        out.push_back(font->Advance(cp, fontSize_, false, false));
        if (utf::Utf16Units(cp) == 2) out.push_back(0.0f);
    }
    return out;
}

float Text::TextWidth(std::string_view text) const {
    float sum = 0.0f;
    for (float a : UnitAdvances(text)) sum += a;
    return sum;
}

std::string Text::PrefixWithin(std::string_view text, float limit) const {
    auto font = GetFont();
    float sum = 0.0f;
    size_t end = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t cp = utf::Decode(text, pos);
        float a = font->Advance(cp, fontSize_, false, false);
        if (sum + a > limit) return std::string(text.substr(0, start));
        sum += a;
        end = pos;
    }
    return std::string(text.substr(0, end));
}

TextLayout Text::Build(float wrapWidth, float rectWidth, float rectHeight) const {
    TextLayout out;
    auto font = GetFont();
    RichStyle base;
    base.color = Color();
    base.size = fontSize_;
    base.bold = style_ == FontStyle::Bold || style_ == FontStyle::BoldAndItalic;
    base.italic = style_ == FontStyle::Italic || style_ == FontStyle::BoldAndItalic;
    auto spans = ParseRichText(text_, base, richText_);

    int line = 0;
    float x = 0.0f;
    float lineMaxSize = 0.0f;
    auto endLine = [&] {
        out.lineWidth.push_back(x);
        float h = font->LineHeight(lineMaxSize > 0.0f ? static_cast<int>(lineMaxSize) : fontSize_) * lineSpacing_;
        out.lineHeight.push_back(h);
        ++line;
        x = 0.0f;
        lineMaxSize = 0.0f;
    };
    for (const auto& span : spans) {
        if (span.lineBreak) {
            endLine();
            continue;
        }
        lineMaxSize = std::max(lineMaxSize, static_cast<float>(span.size));
        if (!span.sprite.empty()) {
            float w = static_cast<float>(span.size);
            if (wrapWidth > 0.0f && x > 0.0f && x + w > wrapWidth) endLine();
            out.runs.push_back(TextRun{{}, span.color, span.size, span.bold, span.italic, span.sprite, line, x, w});
            x += w;
            continue;
        }
        TextRun run{{}, span.color, span.size, span.bold, span.italic, {}, line, x, 0.0f};
        for (size_t pos = 0; pos < span.text.size();) {
            size_t start = pos;
            char32_t cp = utf::Decode(span.text, pos);
            float a = font->Advance(cp, span.size, span.bold, span.italic);
            if (wrapWidth > 0.0f && x > 0.0f && x + a > wrapWidth) {
                // break after the last space of this run when there is one, else before this character
                std::string tail;
                size_t space = run.text.rfind(' ');
                if (cp != U' ' && space != std::string::npos && space + 1 < run.text.size()) {
                    tail = run.text.substr(space + 1);
                    run.text.resize(space + 1);
                }
                float tailWidth = 0.0f;
                for (size_t tp = 0; tp < tail.size();) {
                    tailWidth += font->Advance(utf::Decode(tail, tp), span.size, span.bold, span.italic);
                }
                run.width -= tailWidth;
                x -= tailWidth;
                if (!run.text.empty()) out.runs.push_back(run);
                endLine();
                lineMaxSize = static_cast<float>(span.size);
                run = TextRun{tail, span.color, span.size, span.bold, span.italic, {}, line, 0.0f, tailWidth};
                x = tailWidth;
            }
            run.text.append(span.text, start, pos - start);
            run.width += a;
            x += a;
        }
        if (!run.text.empty()) out.runs.push_back(run);
    }
    endLine();

    float total = 0.0f;
    for (float h : out.lineHeight) total += h;
    out.height = total;
    for (float w : out.lineWidth) out.width = std::max(out.width, w);

    int a = static_cast<int>(alignment_);
    float alignX = (a % 3) * 0.5f;
    float alignY = (a / 3) * 0.5f;
    float top = (rectHeight - total) * alignY;
    for (float h : out.lineHeight) {
        out.lineTop.push_back(top);
        top += h;
    }
    for (auto& run : out.runs) {
        run.x += (rectWidth - out.lineWidth[static_cast<size_t>(run.line)]) * alignX;
    }
    return out;
}

const TextLayout& Text::Layout() const {
    RectTransform* rect = Rect();
    glm::vec2 size = rect != nullptr ? rect->Size() : glm::vec2(0.0f);
    if (!layoutValid_ || size != layoutRect_ || Color() != layoutColor_) {
        float wrap = horizontalOverflow_ == HorizontalWrap::Wrap ? std::max(size.x, 1.0f) : 0.0f;
        layout_ = Build(wrap, size.x, size.y);
        layoutRect_ = size;
        layoutColor_ = Color();
        layoutValid_ = true;
    }
    return layout_;
}

float Text::PreferredWidth() const { return Build(0.0f, 0.0f, 0.0f).width; }

float Text::PreferredHeight() const {
    if (horizontalOverflow_ == HorizontalWrap::Overflow) return Build(0.0f, 0.0f, 0.0f).height;
    return Layout().height;
}

}  // namespace eng::ui
