#pragma once

// Typed JSON over nlohmann-json. A type declares its fields once (fields.h):
//
//     struct LevelRow { int id = 0; std::string name; std::vector<int> nail_ids; };
//     ENG_JSON_FIELDS(LevelRow, id, name, nail_ids)
//
// and gets reading (Read, FromText), pretty writing (ToText: 4-space indent, fields in
// declaration order, base fields first) and access to a field by name (GetInt, ...).
//
// Value forms: integers of any width keep their full range (int64 never passes through
// int32); float, double (NaN and the infinities as the texts "NaN", "Infinity", "-Infinity");
// bool; std::string (null reads as ""); enums as their number;
// DateTime as "YYYY-MM-DDTHH:MM:SS"; std::optional (null = nothing); std::vector as an
// array; std::map / std::unordered_map as an object whose member names are the keys,
// numeric keys as decimal text; any declared record as an object; Json kept as it is.
//
// Mode::Record: a missing member keeps the current value; null for a record, array, map or
// date keeps it too, null for a number or bool is a TypeError. Mode::ConfigRow: a missing member (or null)
// reads as 0, "", empty. In both modes unknown members are skipped and a value of the wrong kind is a
// TypeError.
//
// Extra members: a record may define
//     void JsonWriteExtra(OrderedJson& out) const;   // after the fields, e.g. computed properties
//     void JsonReadExtra(const Json& in, Mode mode); // after the fields, to read properties
// ReadMember and WriteMember below help with those. A write hook adds members (or replaces a
// field's, which then stays in the field's place); it should not read the fields back from `out`:
// ToText writes the fields straight to text and hands the hook an object of its own.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/json/codec.h"
#include "engine/json/date_time.h"
#include "engine/json/fields.h"
#include "engine/json/json_types.h"

namespace eng::json {

inline constexpr int kIndent = 4;

struct Status {
    bool ok = true;
    std::string error;  // empty when ok

    explicit operator bool() const { return ok; }
    static Status Ok() { return {}; }
    static Status Fail(std::string error) { return {false, std::move(error)}; }
};

// The whole text must be one JSON value; the error says where it breaks.
Status Parse(std::string_view text, Json& out);

// Never throws: text that is not valid UTF-8 is written with replacement characters.
// indent < 0 writes one line.
std::string Dump(const OrderedJson& value, int indent = kIndent);
std::string Dump(const Json& value, int indent = kIndent);

// Throws TypeError; `path` is put in front of the error's path (for example the member
// name of a table's row array).
template <class T>
void Read(const Json& in, T& out, Mode mode = Mode::Record, std::string_view path = {}) {
    try {
        detail::ReadValue(in, out, mode);
    } catch (TypeError& e) {
        if (!path.empty()) e.Prepend(path);
        throw;
    }
}

// As Read, but the error comes back as a status. On failure `out` may be partly read,
// so callers that want all or nothing read into a fresh object.
template <class T>
Status FromJson(const Json& in, T& out, Mode mode = Mode::Record, std::string_view path = {}) {
    try {
        Read(in, out, mode, path);
        return Status::Ok();
    } catch (const TypeError& e) {
        return Status::Fail(e.what());
    } catch (const nlohmann::json::exception& e) {
        return Status::Fail(e.what());
    }
}

template <class T>
Status FromText(std::string_view text, T& out, Mode mode = Mode::Record) {
    Json parsed;
    Status status = Parse(text, parsed);
    if (!status) return status;
    return FromJson(parsed, out, mode);
}

template <class T>
OrderedJson ToJson(const T& value) {
    OrderedJson out;
    detail::WriteValue(value, out);
    return out;
}

// The text Dump(ToJson(value), indent) gives, written straight from the value.
template <class T>
std::string ToText(const T& value, int indent = kIndent) {
    detail::ScratchText scratch;
    detail::TextWriter writer(scratch.Text(), indent);
    detail::WriteText(value, writer);
    return scratch.Take();
}

// For read hooks: reads the member when present (true), else leaves `out` alone (false).
// A wrong kind throws a TypeError naming the member.
template <class V>
bool ReadMember(const Json& object, std::string_view name, V& out, Mode mode = Mode::Record) {
    if (!object.is_object()) return false;
    const auto it = object.find(name);
    if (it == object.end()) return false;
    Read(*it, out, mode, name);
    return true;
}

// For write hooks: sets the member, replacing one of the same name.
template <class V>
void WriteMember(OrderedJson& object, std::string_view name, const V& value) {
    if (!object.is_object()) object = OrderedJson::object();
    detail::WriteValue(value, object[std::string(name)]);
}

// An empty insertion-ordered object, for payloads built member by member.
inline OrderedJson OrderedObject() {
    return OrderedJson::object();
}

// ---- fields by name ----

using FieldValue = std::variant<std::monostate, std::int32_t, std::int64_t, float, double, bool, std::string,
                                std::vector<std::int32_t>, std::vector<float>, std::vector<std::string>>;

template <HasFields T>
const Field<T>* FindField(std::string_view name) {
    return Table<T>().Find(name);
}

template <HasFields T>
std::vector<std::string_view> FieldNames() {
    std::vector<std::string_view> names;
    for (const auto& f : Table<T>().fields) names.push_back(f.name);
    return names;
}

// Every field as it would be written, in declaration order (for dumps to the log).
template <HasFields T>
std::vector<std::pair<std::string_view, OrderedJson>> FieldValues(const T& o) {
    std::vector<std::pair<std::string_view, OrderedJson>> values;
    for (const auto& f : Table<T>().fields) {
        OrderedJson v;
        f.write(o, v);
        values.emplace_back(f.name, std::move(v));
    }
    return values;
}

namespace detail {
template <class V, FieldKind K, class T>
const V* FieldAs(const T& object, std::string_view name) {
    const Field<T>* f = FindField<T>(name);
    if (f == nullptr || f->kind != K) return nullptr;
    return static_cast<const V*>(f->address(object));
}
template <class V, FieldKind K, class T>
std::optional<V> FieldCopy(const T& object, std::string_view name) {
    const V* v = FieldAs<V, K>(object, name);
    return v ? std::optional<V>(*v) : std::nullopt;
}
}  // namespace detail

// Each getter answers only for a field of exactly that kind: an int field is not a float,
// and "12" in a text field is not an int.
template <HasFields T>
std::optional<std::int32_t> GetInt(const T& o, std::string_view name) {
    return detail::FieldCopy<std::int32_t, FieldKind::Int32>(o, name);
}
template <HasFields T>
std::optional<std::int64_t> GetInt64(const T& o, std::string_view name) {
    return detail::FieldCopy<std::int64_t, FieldKind::Int64>(o, name);
}
template <HasFields T>
std::optional<float> GetFloat(const T& o, std::string_view name) {
    return detail::FieldCopy<float, FieldKind::Float>(o, name);
}
template <HasFields T>
std::optional<double> GetDouble(const T& o, std::string_view name) {
    return detail::FieldCopy<double, FieldKind::Double>(o, name);
}
template <HasFields T>
std::optional<bool> GetBool(const T& o, std::string_view name) {
    return detail::FieldCopy<bool, FieldKind::Bool>(o, name);
}
template <HasFields T>
const std::string* GetString(const T& o, std::string_view name) {
    return detail::FieldAs<std::string, FieldKind::String>(o, name);
}
template <HasFields T>
const std::vector<std::int32_t>* GetIntArray(const T& o, std::string_view name) {
    return detail::FieldAs<std::vector<std::int32_t>, FieldKind::IntArray>(o, name);
}
template <HasFields T>
const std::vector<float>* GetFloatArray(const T& o, std::string_view name) {
    return detail::FieldAs<std::vector<float>, FieldKind::FloatArray>(o, name);
}
template <HasFields T>
const std::vector<std::string>* GetStringArray(const T& o, std::string_view name) {
    return detail::FieldAs<std::vector<std::string>, FieldKind::StringArray>(o, name);
}

// A copy of the field's value with its exact type; monostate for no such field or a kind
// outside FieldKind (records, maps, enums, dates).
template <HasFields T>
FieldValue GetField(const T& o, std::string_view name) {
    const Field<T>* f = FindField<T>(name);
    if (f == nullptr) return {};
    const void* p = f->address(o);
    switch (f->kind) {
        case FieldKind::Int32:
            return *static_cast<const std::int32_t*>(p);
        case FieldKind::Int64:
            return *static_cast<const std::int64_t*>(p);
        case FieldKind::Float:
            return *static_cast<const float*>(p);
        case FieldKind::Double:
            return *static_cast<const double*>(p);
        case FieldKind::Bool:
            return *static_cast<const bool*>(p);
        case FieldKind::String:
            return *static_cast<const std::string*>(p);
        case FieldKind::IntArray:
            return *static_cast<const std::vector<std::int32_t>*>(p);
        case FieldKind::FloatArray:
            return *static_cast<const std::vector<float>*>(p);
        case FieldKind::StringArray:
            return *static_cast<const std::vector<std::string>*>(p);
        case FieldKind::Other:
            break;
    }
    return {};
}

}  // namespace eng::json
