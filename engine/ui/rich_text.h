#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng::ui {

// A stretch of text with one look, or one inline sprite, or a line break.
struct RichSpan {
    std::string text;
    glm::vec4 color{1.0f};
    int size = 14;
    bool bold = false;
    bool italic = false;
    std::string sprite;  // an inline sprite's name; text is empty then
    bool lineBreak = false;
    friend bool operator==(const RichSpan&, const RichSpan&) = default;
};

struct RichStyle {
    glm::vec4 color{1.0f};
    int size = 14;
    bool bold = false;
    bool italic = false;
};

// Splits a label's text into spans. A real line feed and the two-character escape
// backslash-n both break the line. With rich on, <b>, <i>, <color=#RRGGBB[AA]>,
// <size=N> and their closing tags change the look, and <sprite name="x"> (or
// <sprite=x>) places a sprite; a tag that is not one of these is shown as written.
std::vector<RichSpan> ParseRichText(std::string_view text, const RichStyle& base, bool rich);

// An HTML colour: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (red, cyan, blue,
// darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, gray,
// black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta). False,
// leaving out unchanged, for anything else (a missing "#" included).
bool ParseHtmlColor(std::string_view text, glm::vec4& out);

// The tag that shows the sprite named name inline.
std::string SpriteTag(std::string_view name);

}  // namespace eng::ui
