#include "engine/ui/rich_text.h"

#include <cctype>
#include <charconv>

namespace eng::ui {

namespace {

bool ParseHexColour(std::string_view s, glm::vec4& out) {
    if (s.size() < 2 || s[0] != '#') return false;
    s.remove_prefix(1);
    bool shortForm = s.size() == 3 || s.size() == 4;
    if (!shortForm && s.size() != 6 && s.size() != 8) return false;
    size_t digits = shortForm ? 1 : 2;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / digits; ++i) {
        unsigned v = 0;
        const char* begin = s.data() + i * digits;
        auto r = std::from_chars(begin, begin + digits, v, 16);
        if (r.ec != std::errc() || r.ptr != begin + digits) return false;
        c[i] = static_cast<float>(shortForm ? v * 17 : v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

struct Parser {
    std::vector<RichSpan> out;
    std::vector<glm::vec4> colours;
    std::vector<int> sizes;
    int bold = 0;
    int italic = 0;
    RichStyle base;
    std::string pending;

    RichStyle Current() const {
        RichStyle s = base;
        if (!colours.empty()) s.color = colours.back();
        if (!sizes.empty()) s.size = sizes.back();
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    }
    void Flush() {
        if (pending.empty()) return;
        RichStyle s = Current();
        out.push_back(RichSpan{pending, s.color, s.size, s.bold, s.italic, {}, false});
        pending.clear();
    }
    void Break() {
        Flush();
        RichStyle s = Current();
        out.push_back(RichSpan{{}, s.color, s.size, s.bold, s.italic, {}, true});
    }
    // True when the tag was understood and applied.
    bool Tag(std::string_view tag) {
        if (tag == "b") return Change([&] { ++bold; });
        if (tag == "/b") return bold > 0 && Change([&] { --bold; });
        if (tag == "i") return Change([&] { ++italic; });
        if (tag == "/i") return italic > 0 && Change([&] { --italic; });
        if (tag == "/color") return !colours.empty() && Change([&] { colours.pop_back(); });
        if (tag == "/size") return !sizes.empty() && Change([&] { sizes.pop_back(); });
        if (tag.starts_with("color=")) {
            glm::vec4 c;
            if (!ParseHexColour(Unquote(tag.substr(6)), c)) return false;
            return Change([&] { colours.push_back(c); });
        }
        if (tag.starts_with("size=")) {
            std::string_view v = Unquote(tag.substr(5));
            int n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n <= 0) return false;
            return Change([&] { sizes.push_back(n); });
        }
        std::string_view name;
        if (tag.starts_with("sprite name=")) {
            name = Unquote(tag.substr(12));
        } else if (tag.starts_with("sprite=")) {
            name = Unquote(tag.substr(7));
        } else {
            return false;
        }
        if (name.empty()) return false;
        Flush();
        RichStyle s = Current();
        out.push_back(RichSpan{{}, s.color, s.size, s.bold, s.italic, std::string(name), false});
        return true;
    }
    template <typename F>
    bool Change(F&& f) {
        Flush();
        f();
        return true;
    }
};

}  // namespace

std::vector<RichSpan> ParseRichText(std::string_view text, const RichStyle& base, bool rich) {
    Parser p;
    p.base = base;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            p.Break();
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            p.Break();
            i += 2;
            continue;
        }
        if (rich && c == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && p.Tag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        p.pending += c;
        ++i;
    }
    p.Flush();
    return std::move(p.out);
}

bool ParseHtmlColor(std::string_view text, glm::vec4& out) {
    if (ParseHexColour(text, out)) return true;
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {
        {"red", 0xFF0000},      {"cyan", 0x00FFFF},     {"blue", 0x0000FF},      {"darkblue", 0x0000A0},
        {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00},    {"lime", 0x00FF00},
        {"fuchsia", 0xFF00FF},  {"white", 0xFFFFFF},    {"silver", 0xC0C0C0},    {"grey", 0x808080},
        {"gray", 0x808080},     {"black", 0x000000},    {"orange", 0xFFA500},    {"brown", 0xA52A2A},
        {"maroon", 0x800000},   {"green", 0x008000},    {"olive", 0x808000},     {"navy", 0x000080},
        {"teal", 0x008080},     {"aqua", 0x00FFFF},     {"magenta", 0xFF00FF},
    };
    for (const auto& n : kNames) {
        if (text == n.name) {
            out = {((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f, 1.0f};
            return true;
        }
    }
    return false;
}

std::string SpriteTag(std::string_view name) { return "<sprite name=\"" + std::string(name) + "\">"; }

}  // namespace eng::ui
