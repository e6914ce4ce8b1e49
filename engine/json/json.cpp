#include "engine/json/json.h"

#include <charconv>
#include <cstdio>

namespace eng::json {

namespace detail {

namespace {
// A short sample of the offending value for the error text.
std::string Sample(const Json& value) {
    // containers are only counted: dumping one means walking all of it
    if (value.is_array()) return "of " + std::to_string(value.size()) + " elements";
    if (value.is_object()) return "of " + std::to_string(value.size()) + " members";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) {
        std::size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        text = text.substr(0, cut) + "...";
    }
    return text;
}
}  // namespace

void ThrowKind(const char* expected, const Json& found) {
    throw TypeError(std::string("expected ") + expected + ", found " + found.type_name() + " " +
                    Sample(found));
}

void ThrowRange(const char* expected, const Json& found) {
    throw TypeError(std::string("value ") + Sample(found) + " does not fit " + expected);
}

void ThrowKey(const char* expected, const std::string& key) {
    throw TypeError("map key \"" + key + "\" is not " + expected + " text");
}

// built by appending: GCC 12 warns falsely about "[" + std::to_string(i) at -O2
std::string KeySegment(const std::string& key) {
    std::string segment = "[\"";
    segment += key;
    segment += "\"]";
    return segment;
}

std::string IndexSegment(std::size_t index) {
    std::string segment = "[";
    segment += std::to_string(index);
    segment += ']';
    return segment;
}

double WidenFloat(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    double wide = 0;
    const auto result = std::from_chars(buffer, end, wide);
    return result.ec == std::errc() ? wide : static_cast<double>(value);
}

}  // namespace detail

namespace {
// Copying, comparing and writing a value recurse into it, so text nested deeper than any
// record of ours is refused before it is parsed.
constexpr int kMaxDepth = 256;

bool TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
}  // namespace

Status Parse(std::string_view text, Json& out) {
    if (TooDeep(text)) {
        out = Json();
        return Status::Fail("text nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return Status::Ok();
    } catch (const Json::exception& e) {
        out = Json();
        return Status::Fail(e.what());
    }
}

std::string Dump(const OrderedJson& value, int indent) {
    return value.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string Dump(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace eng::json
