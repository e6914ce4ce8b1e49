#include "engine/json/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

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

const char* NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::optional<double> NonFiniteFromText(const std::string& text) {
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}  // namespace detail

namespace {
// Copying, comparing and writing a value recurse into it, so text nested deeper than any
// record of ours is refused while it is parsed.
constexpr int kMaxDepth = 256;

// The library's own tree builder, with a bound on nesting.
class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(Json& out) : dom_(out, true) {}

    bool TooDeep() const { return tooDeep_; }

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        return dom_.number_float(v, text);
    }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        return dom_.parse_error(position, token, e);
    }

private:
    bool Enter() {
        if (++depth_ <= kMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
};
}  // namespace

Status Parse(std::string_view text, Json& out) {
    Json parsed;
    try {
        DepthLimitedBuilder builder(parsed);
        const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
        if (!ok || builder.TooDeep()) {
            out = Json();
            return Status::Fail(builder.TooDeep()
                                    ? "text nested deeper than " + std::to_string(kMaxDepth) + " levels"
                                    : std::string("text is not JSON"));
        }
        out = std::move(parsed);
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
