#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text measured and cut the way the game's texts count characters: in
// UTF-16 units. A character outside the basic plane (most emoji) counts 2.
// Ill-formed UTF-8 decodes as U+FFFD, one per maximal ill-formed subpart, so a
// broken byte never swallows the valid characters after it.
namespace eng::utf {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::size_t kAll = static_cast<std::size_t>(-1);

// Decodes the code point that starts at text[pos] and moves pos past it.
// At the end of the text it returns kReplacement and leaves pos alone.
char32_t Decode(std::string_view text, std::size_t& pos);

// Appends cp as UTF-8; surrogates and values past U+10FFFF append U+FFFD.
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);

// 1 for the basic plane, 2 for a surrogate pair.
inline constexpr std::size_t Utf16Units(char32_t cp) { return cp >= 0x10000 && cp <= 0x10FFFF ? 2 : 1; }

std::size_t Utf16Length(std::string_view text);
std::size_t CodePointCount(std::string_view text);

// Byte offset where the first `units` UTF-16 units end, rounded down to a
// character boundary so a surrogate pair or a UTF-8 sequence is never split.
std::size_t ByteOffsetOfUnits(std::string_view text, std::size_t units);

// The longest prefix of at most maxUnits UTF-16 units (original bytes kept).
std::string CutUtf16(std::string_view text, std::size_t maxUnits);

// Characters lying wholly inside units [start, start + count). A bound that
// falls inside a surrogate pair leaves that character out.
std::string SubstrUtf16(std::string_view text, std::size_t start, std::size_t count = kAll);

std::u16string ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view text);
std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view text);

// White space as the game's text filters mean it: the C0 controls 9 to 13,
// U+0085 and the Unicode space, line and paragraph separators.
bool IsWhiteSpace(char32_t cp);

// Walks a UTF-8 text one code point at a time:
//   for (char32_t c : utf::CodePoints(text)) ...
// The iterator also tells where the character's bytes lie, so a filter can
// copy the kept characters without re-encoding them. Only a view is kept: the
// text must outlive the loop (not CodePoints(a + b)).
class CodePointIterator {
public:
    using value_type = char32_t;
    using difference_type = std::ptrdiff_t;

    CodePointIterator() = default;
    CodePointIterator(std::string_view text, std::size_t pos);

    char32_t operator*() const { return value_; }
    CodePointIterator& operator++();
    CodePointIterator operator++(int);
    bool operator==(const CodePointIterator& other) const { return pos_ == other.pos_; }

    std::size_t Offset() const { return pos_; }
    std::size_t Size() const { return next_ - pos_; }
    std::string_view Bytes() const { return text_.substr(pos_, next_ - pos_); }

private:
    void Load();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
    char32_t value_ = 0;
};

class CodePoints {
public:
    explicit CodePoints(std::string_view text) : text_(text) {}
    CodePointIterator begin() const { return {text_, 0}; }
    CodePointIterator end() const { return {text_, text_.size()}; }

private:
    std::string_view text_;
};

}  // namespace eng::utf
