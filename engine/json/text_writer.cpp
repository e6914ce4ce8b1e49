#include "engine/json/text_writer.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include <nlohmann/json.hpp>

namespace eng::json::detail {

namespace {

// Length of the well-formed UTF-8 sequence starting at p (the first byte is not ASCII),
// 0 when it is ill-formed: overlong, a surrogate, past U+10FFFF or cut short.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
    const unsigned char lead = p[0];
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return length;
}

// The library's short escapes; other control characters become \u00XX.
char ShortEscape(unsigned char c) {
    switch (c) {
        case 0x08:
            return 'b';
        case 0x09:
            return 't';
        case 0x0A:
            return 'n';
        case 0x0C:
            return 'f';
        case 0x0D:
            return 'r';
        case '"':
            return '"';
        case '\\':
            return '\\';
        default:
            return 0;
    }
}

// Big enough for any int64, uint64 or the library's shortest double form.
constexpr std::size_t kNumberRoom = 64;

thread_local std::string tScratch;
thread_local bool tScratchLent = false;
// a one-off huge text should not pin its buffer for the rest of the run
constexpr std::size_t kScratchKeep = 64 * 1024;

}  // namespace

void TextWriter::Signed(std::int64_t value) {
    char buffer[kNumberRoom];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void TextWriter::Unsigned(std::uint64_t value) {
    char buffer[kNumberRoom];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void TextWriter::Number(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    // the library's own shortest form ("1.0", "1e+20", "-0.0"), so both writers agree
    char buffer[kNumberRoom];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, static_cast<std::size_t>(end - buffer));
}

void TextWriter::String(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t start = out_.size();
    out_ += '"';
    std::size_t run = 0;  // start of the bytes not yet copied
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const std::size_t length = SequenceLength(bytes + i, text.size() - i);
            if (length == 0) {
                // the library's replacement of broken sequences has its own rules; let it write them
                out_.resize(start);
                ByLibrary(OrderedJson(std::string(text)));
                return;
            }
            i += length;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out_.append(text.data() + run, i - run);
        out_ += '\\';
        if (const char e = ShortEscape(c)) {
            out_ += e;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out_.append("u00");
            out_ += kHex[c >> 4];
            out_ += kHex[c & 0xF];
        }
        run = ++i;
    }
    out_.append(text.data() + run, text.size() - run);
    out_ += '"';
}

void TextWriter::Key(std::string_view name) {
    Separate();
    String(name);
    out_.append(Pretty() ? ": " : ":");
}

void TextWriter::Open(char bracket) {
    out_ += bracket;
    ++depth_;
    empty_ = true;
}

void TextWriter::Close(char bracket) {
    --depth_;
    if (!empty_ && Pretty()) {
        out_ += '\n';
        Indent(depth_);
    }
    out_ += bracket;
    empty_ = false;
}

void TextWriter::Separate() {
    if (!empty_) out_ += ',';
    empty_ = false;
    if (Pretty()) {
        out_ += '\n';
        Indent(depth_);
    }
}

void TextWriter::Indent(int depth) {
    out_.append(static_cast<std::size_t>(depth) * static_cast<std::size_t>(indent_), ' ');
}

template <class J>
void TextWriter::ByLibrary(const J& value) {
    nlohmann::detail::serializer<J> serializer(nlohmann::detail::output_adapter<char>(out_), ' ',
                                               J::error_handler_t::replace);
    const auto step = static_cast<unsigned int>(Pretty() ? indent_ : 0);
    serializer.dump(value, Pretty(), false, step, step * static_cast<unsigned int>(depth_));
}

template <class J>
void TextWriter::WriteTree(const J& value) {
    switch (value.type()) {
        case J::value_t::object:
            OpenObject();
            for (auto it = value.begin(); it != value.end(); ++it) {
                Key(it.key());
                WriteTree(it.value());
            }
            CloseObject();
            return;
        case J::value_t::array:
            OpenArray();
            for (const auto& element : value) {
                Element();
                WriteTree(element);
            }
            CloseArray();
            return;
        case J::value_t::string:
            String(value.template get_ref<const typename J::string_t&>());
            return;
        case J::value_t::boolean:
            Bool(value.template get<bool>());
            return;
        case J::value_t::number_integer:
            Signed(value.template get<std::int64_t>());
            return;
        case J::value_t::number_unsigned:
            Unsigned(value.template get<std::uint64_t>());
            return;
        case J::value_t::number_float:
            Number(value.template get<double>());
            return;
        case J::value_t::null:
            Null();
            return;
        case J::value_t::binary:
        case J::value_t::discarded:
            break;
    }
    ByLibrary(value);
}

void TextWriter::Tree(const OrderedJson& value) {
    WriteTree(value);
}

void TextWriter::Tree(const Json& value) {
    WriteTree(value);
}

ScratchText::ScratchText() : text_(&own_) {
    if (!tScratchLent) {
        tScratchLent = true;
        borrowed_ = true;
        text_ = &tScratch;
        tScratch.clear();
    }
}

ScratchText::~ScratchText() {
    if (!borrowed_) return;
    if (tScratch.capacity() > kScratchKeep) std::string().swap(tScratch);
    tScratchLent = false;
}

}  // namespace eng::json::detail
