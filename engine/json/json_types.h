#pragma once

#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::json {

// Parsed text is read from Json (members looked up by name); written text is built as
// OrderedJson, so members come out in declaration order and analytics payloads keep the
// order they were filled in.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

enum class Mode {
    // Saved records: a member missing from the text keeps the value the constructor gave.
    Record,
    // Config rows: a missing member reads as 0, "" or an empty array.
    ConfigRow,
};

// A value of the wrong kind, or out of range, where a field expected another. The path
// names where it sits, such as "game_level[3].nail_ids" or "orderList[\"12\"]".
class TypeError : public std::exception {
public:
    explicit TypeError(std::string detail) : detail_(std::move(detail)) { Compose(); }

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Path() const { return path_; }
    const std::string& Detail() const { return detail_; }

    // Called on the way out of each level: a member name, "[3]" or "[\"key\"]".
    void Prepend(std::string_view segment) {
        std::string path(segment);
        if (!path_.empty() && path_.front() != '[') path += '.';
        path_ = path + path_;
        Compose();
    }

private:
    void Compose() { message_ = path_.empty() ? detail_ : path_ + ": " + detail_; }

    std::string path_;
    std::string detail_;
    std::string message_;
};

// What a field holds, for lookups by field name. Only these kinds are answered by the
// typed getters; anything else (records, maps, enums, dates) is Other.
enum class FieldKind { Int32, Int64, Float, Double, Bool, String, IntArray, FloatArray, StringArray, Other };

namespace detail {
class TextWriter;
template <class M>
void ReadValue(const Json& j, M& out, Mode mode);
template <class M>
void WriteValue(const M& value, OrderedJson& out);
template <class M>
void WriteText(const M& value, TextWriter& out);
template <class M>
void ResetValue(M& value);
template <class M>
constexpr FieldKind KindOf();
}  // namespace detail

}  // namespace eng::json
