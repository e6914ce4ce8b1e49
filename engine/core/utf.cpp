#include "engine/core/utf.h"

namespace eng::utf {

namespace {

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Valid range of the second byte for each lead byte; later bytes are always 80..BF.
// Excluding overlong forms, surrogates and values past U+10FFFF here is what
// makes the replacement count match the maximal-subpart rule.
bool SecondByteOk(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        case 0xED: return second >= 0x80 && second <= 0x9F;
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return IsContinuation(second);
    }
}

}  // namespace

char32_t Decode(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return kReplacement;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++pos;
        return kReplacement;
    }
    std::size_t i = 1;
    for (; i < length; ++i) {
        if (pos + i >= text.size()) break;
        const auto b = static_cast<unsigned char>(text[pos + i]);
        const bool ok = i == 1 ? SecondByteOk(lead, b) : IsContinuation(b);
        if (!ok) break;
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += i;
    return i == length ? cp : kReplacement;
}

void Append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) units += Utf16Units(Decode(text, pos));
    return units;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) Decode(text, pos);
    return count;
}

std::size_t ByteOffsetOfUnits(std::string_view text, std::size_t units) {
    std::size_t pos = 0;
    std::size_t used = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::size_t width = Utf16Units(Decode(text, next));
        if (used + width > units) break;
        used += width;
        pos = next;
    }
    return pos;
}

std::string CutUtf16(std::string_view text, std::size_t maxUnits) {
    return std::string(text.substr(0, ByteOffsetOfUnits(text, maxUnits)));
}

std::string SubstrUtf16(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t end = count > kAll - start ? kAll : start + count;
    std::size_t pos = 0;
    std::size_t unit = 0;
    std::size_t from = text.size();
    std::size_t to = text.size();
    bool started = false;
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::size_t width = Utf16Units(Decode(text, next));
        if (!started && unit >= start) {
            from = pos;
            started = true;
        }
        if (unit + width > end) {
            to = pos;
            break;
        }
        unit += width;
        pos = next;
    }
    if (!started) return {};
    return std::string(text.substr(from, to > from ? to - from : 0));
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = Decode(text, pos);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            Append(out, u);  // a lone surrogate turns into U+FFFD in Append
        }
    }
    return out;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(Decode(text, pos));
    return out;
}

std::string FromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

bool IsWhiteSpace(char32_t cp) {
    if ((cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0) return true;
    if (cp < 0x1680) return false;
    return cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

CodePointIterator::CodePointIterator(std::string_view text, std::size_t pos) : text_(text), pos_(pos) { Load(); }

void CodePointIterator::Load() {
    next_ = pos_;
    value_ = pos_ < text_.size() ? Decode(text_, next_) : 0;
}

CodePointIterator& CodePointIterator::operator++() {
    pos_ = next_;
    Load();
    return *this;
}

CodePointIterator CodePointIterator::operator++(int) {
    CodePointIterator old = *this;
    ++*this;
    return old;
}

}  // namespace eng::utf
