#pragma once

// Writes a record's text straight from its declared fields, without building a JSON
// tree first: the save of every record on focus loss runs on the main thread, and the
// tree costs several times the store's own transaction. The text is byte for byte what
// eng::json::ToText gives (4-space indent, fields in declaration order, then the write
// hook's members); values whose form is fiddly (floats, texts that need escaping,
// anything kept as JSON) are handed to the JSON library one by one so they come out the
// same.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/json.h"

namespace record_text {

template <class T>
struct Collect {};

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Raw(std::string_view text) { out_.append(text); }
    void Integer(auto value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }
    void Text(std::string_view text) {
        if (Plain(text)) {
            out_ += '"';
            out_.append(text);
            out_ += '"';
        } else {
            Raw(eng::json::Dump(eng::json::OrderedJson(std::string(text)), -1));
        }
    }
    // A value the library writes, re-indented to where it sits.
    void Library(const eng::json::OrderedJson& value) {
        const std::string text = eng::json::Dump(value);
        for (const char c : text) {
            out_ += c;
            if (c == '\n') Indent();  // texts never hold a raw line break, only the layout does
        }
    }

    // Containers: Open, then Next before each element (and Key for objects), then Close.
    void Open(char bracket) {
        out_ += bracket;
        ++depth_;
        first_ = true;
    }
    void Next() {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '\n';
        Indent();
    }
    void Key(std::string_view name) {
        Next();
        Text(name);
        out_.append(": ");
    }
    void Close(char bracket) {
        --depth_;
        if (!first_) {
            out_ += '\n';
            Indent();
        }
        out_ += bracket;
        first_ = false;
    }

private:
    // Printable ASCII without quote or backslash comes out of the library unchanged.
    static bool Plain(std::string_view text) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') return false;
        }
        return true;
    }
    void Indent() { out_.append(static_cast<std::size_t>(depth_) * eng::json::kIndent, ' '); }

    std::string& out_;
    int depth_ = 0;
    bool first_ = true;
};

template <class M>
void Value(Writer& w, const M& value);

// The fields of T as a list of typed writers, gathered once through its declaration.
template <class T>
struct FieldWriters {
    struct Entry {
        std::string_view name;
        void (*write)(Writer&, const T&);
    };
    std::vector<Entry> entries;
};

template <class T>
const FieldWriters<T>& WritersOf();

template <class T>
void Record(Writer& w, const T& value) {
    const auto& fields = WritersOf<T>().entries;
    eng::json::OrderedJson extra = eng::json::OrderedObject();
    if constexpr (eng::json::detail::HasWriteExtra<T>) value.JsonWriteExtra(extra);
    for (const auto& [name, member] : extra.items()) {
        for (const auto& field : fields) {
            // the library puts a hook's member in place of a field of the same name
            if (field.name == name) {
                w.Library(eng::json::ToJson(value));
                return;
            }
        }
    }
    w.Open('{');
    for (const auto& field : fields) {
        w.Key(field.name);
        field.write(w, value);
    }
    for (const auto& [name, member] : extra.items()) {
        w.Key(name);
        w.Library(member);
    }
    w.Close('}');
}

template <class M>
void Value(Writer& w, const M& value) {
    using namespace eng::json::detail;
    if constexpr (std::is_same_v<M, bool>) {
        w.Raw(value ? "true" : "false");
    } else if constexpr (Integer<M>) {
        w.Integer(value);
    } else if constexpr (std::is_enum_v<M>) {
        w.Integer(static_cast<std::underlying_type_t<M>>(value));
    } else if constexpr (std::is_same_v<M, std::string>) {
        w.Text(value);
    } else if constexpr (std::is_same_v<M, eng::DateTime>) {
        w.Text(value.ToString());
    } else if constexpr (IsVector<M>::value) {
        w.Open('[');
        for (const auto& element : value) {
            w.Next();
            Value(w, static_cast<const typename M::value_type&>(element));
        }
        w.Close(']');
    } else if constexpr (IsMap<M>::value) {
        w.Open('{');
        for (const auto& [key, element] : value) {
            using K = typename M::key_type;
            if constexpr (std::is_same_v<K, std::string>) {
                w.Key(key);
            } else if constexpr (std::is_enum_v<K>) {
                w.Key(std::to_string(static_cast<std::underlying_type_t<K>>(key)));
            } else {
                w.Key(std::to_string(key));
            }
            Value(w, element);
        }
        w.Close('}');
    } else if constexpr (eng::json::HasFields<M>) {
        Record(w, value);
    } else {
        // floats, doubles, optionals and kept JSON: exactly as the library writes them
        eng::json::OrderedJson tree;
        WriteValue(value, tree);
        w.Library(tree);
    }
}

// The record's pretty text, as eng::json::ToText(value) writes it.
template <class T>
std::string ToText(const T& value) {
    // the last text of this type is the best guess at the next one's size
    thread_local std::size_t expected = 1024;
    std::string out;
    out.reserve(expected);
    Writer w(out);
    Record(w, value);
    expected = std::max(expected, out.size());
    return out;
}

}  // namespace record_text

namespace eng::json {

// Lets a record's field declaration fill a list of typed writers instead of the
// library's own table.
template <class T>
class TableBuilder<::record_text::Collect<T>> {
public:
    explicit TableBuilder(::record_text::FieldWriters<T>& writers) : writers_(writers) {}

    template <auto Member>
    void Add(std::string_view name) {
        writers_.entries.push_back(
            {name, [](::record_text::Writer& w, const T& o) { ::record_text::Value(w, o.*Member); }});
    }

private:
    ::record_text::FieldWriters<T>& writers_;
};

}  // namespace eng::json

template <class T>
const record_text::FieldWriters<T>& record_text::WritersOf() {
    static const FieldWriters<T> writers = [] {
        FieldWriters<T> made;
        eng::json::TableBuilder<Collect<T>> builder(made);
        EngJsonDescribe(static_cast<const T*>(nullptr), builder);
        return made;
    }();
    return writers;
}
