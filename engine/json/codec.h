#pragma once

// How each C++ value type reads from and writes to JSON. Reading checks kinds instead of
// converting: an int field takes only an integer in its range, a float field takes any
// number, a text takes only a string, a bool only true or false.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/json/date_time.h"
#include "engine/json/fields.h"
#include "engine/json/text_writer.h"

namespace eng::json::detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
concept HasWriteExtra = requires(const T& t, OrderedJson& j) {
    t.JsonWriteExtra(j);
};
template <class T>
concept HasReadExtra = requires(T& t, const Json& j, Mode m) {
    t.JsonReadExtra(j, m);
};

[[noreturn]] void ThrowKind(const char* expected, const Json& found);
[[noreturn]] void ThrowRange(const char* expected, const Json& found);
[[noreturn]] void ThrowKey(const char* expected, const std::string& key);
std::string KeySegment(const std::string& key);
std::string IndexSegment(std::size_t index);
// The double whose shortest text equals the float's, so 0.1f is written "0.1".
double WidenFloat(float value);
// JSON has no NaN or infinity, and a null would not read back as a number, so those are
// written as the texts "NaN", "Infinity" and "-Infinity" and only those texts read as them.
const char* NonFiniteText(double value);
std::optional<double> NonFiniteFromText(const std::string& text);
// The parts of an object that are plain bookkeeping in the vector under ordered_json.
inline std::vector<std::pair<const std::string, OrderedJson>>& MemberList(OrderedJson& object) {
    return static_cast<std::vector<std::pair<const std::string, OrderedJson>>&>(
        object.get_ref<OrderedJson::object_t&>());
}
inline OrderedJson& AppendMember(OrderedJson& object, std::string_view name) {
    auto& members = MemberList(object);
    members.emplace_back(std::string(name), OrderedJson());
    return members.back().second;
}
// A member's name is const, so the list cannot move its members when it grows: it copies
// every one written so far, all the way down. Objects whose size is known get room first.
inline void ReserveMembers(OrderedJson& object, std::size_t count) {
    MemberList(object).reserve(count);
}
// Room left for the members a write hook adds after the fields.
inline constexpr std::size_t kHookMemberRoom = 4;

template <Integer I>
void ReadInteger(const Json& j, I& out, const char* name) {
    if (j.is_number_unsigned()) {
        const auto v = j.get_ref<const Json::number_unsigned_t&>();
        if (!std::in_range<I>(v)) ThrowRange(name, j);
        out = static_cast<I>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get_ref<const Json::number_integer_t&>();
        if (!std::in_range<I>(v)) ThrowRange(name, j);
        out = static_cast<I>(v);
    } else {
        ThrowKind(name, j);
    }
}

template <Integer I>
constexpr const char* IntegerName() {
    if constexpr (std::is_same_v<I, std::int32_t>)
        return "int32";
    else if constexpr (std::is_same_v<I, std::int64_t>)
        return "int64";
    else if constexpr (std::is_signed_v<I>)
        return "integer";
    else
        return "unsigned integer";
}

template <Integer K>
K KeyFromText(const std::string& key) {
    K value{};
    const auto* end = key.data() + key.size();
    const auto [ptr, ec] = std::from_chars(key.data(), end, value);
    if (ec != std::errc() || ptr != end || key.empty()) ThrowKey(IntegerName<K>(), key);
    return value;
}

template <class M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, std::int32_t>)
        return FieldKind::Int32;
    else if constexpr (std::is_same_v<M, std::int64_t>)
        return FieldKind::Int64;
    else if constexpr (std::is_same_v<M, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<M, double>)
        return FieldKind::Double;
    else if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>)
        return FieldKind::IntArray;
    else if constexpr (std::is_same_v<M, std::vector<float>>)
        return FieldKind::FloatArray;
    else if constexpr (std::is_same_v<M, std::vector<std::string>>)
        return FieldKind::StringArray;
    else
        return FieldKind::Other;
}

template <class M>
void ResetValue(M& value) {
    if constexpr (std::is_same_v<M, DateTime>)
        value = DateTime::Min();
    else
        value = M{};
}

template <class T>
void ReadRecord(const Json& j, T& out, Mode mode) {
    if (!j.is_object()) ThrowKind("object", j);
    const auto& table = Table<T>();
    const auto& members = j.get_ref<const Json::object_t&>();
    // members are kept sorted by name, so one walk over both finds every field
    auto member = members.begin();
    for (const std::size_t index : table.byName) {
        const Field<T>& field = table.fields[index];
        while (member != members.end() && std::string_view(member->first) < field.name) ++member;
        const bool found = member != members.end() && member->first == field.name;
        if (!found || (mode == Mode::ConfigRow && member->second.is_null())) {
            if (mode == Mode::ConfigRow) field.reset(out);
            continue;
        }
        try {
            field.read(out, member->second, mode);
        } catch (TypeError& e) {
            e.Prepend(field.name);
            throw;
        }
    }
    if constexpr (HasReadExtra<T>) out.JsonReadExtra(j, mode);
}

template <class T>
void WriteRecord(const T& value, OrderedJson& out) {
    const auto& fields = Table<T>().fields;
    out = OrderedJson::object();
    ReserveMembers(out, fields.size() + (HasWriteExtra<T> ? kHookMemberRoom : 0));
    for (const auto& field : fields) field.write(value, AppendMember(out, field.name));
    if constexpr (HasWriteExtra<T>) value.JsonWriteExtra(out);
}

template <class T>
bool NamesAField(const OrderedJson& members, const FieldTable<T>& table) {
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (table.Find(it.key()) != nullptr) return true;
    }
    return false;
}

// The text WriteRecord's tree dumps to. The write hook is handed an object that holds only
// its own members; when one of them has a field's name (it must land in the field's place)
// or the hook left no object, the record goes through the tree after all.
template <class T>
void WriteRecordText(const T& value, TextWriter& out) {
    const auto& table = Table<T>();
    OrderedJson extra;
    if constexpr (HasWriteExtra<T>) {
        extra = OrderedJson::object();
        ReserveMembers(extra, kHookMemberRoom);
        value.JsonWriteExtra(extra);
        if (!extra.is_object() || NamesAField(extra, table)) {
            OrderedJson tree;
            WriteRecord(value, tree);
            out.Tree(tree);
            return;
        }
    }
    out.OpenObject();
    for (const auto& field : table.fields) {
        out.Key(field.name);
        field.writeText(value, out);
    }
    if constexpr (HasWriteExtra<T>) {
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            out.Key(it.key());
            out.Tree(it.value());
        }
    }
    out.CloseObject();
}

template <class M>
void ReadValue(const Json& j, M& out, Mode mode) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!j.is_boolean()) ThrowKind("bool", j);
        out = j.get_ref<const Json::boolean_t&>();
    } else if constexpr (Integer<M>) {
        ReadInteger(j, out, IntegerName<M>());
    } else if constexpr (std::is_enum_v<M>) {
        std::underlying_type_t<M> raw{};
        ReadInteger(j, raw, "enum value");
        out = static_cast<M>(raw);
    } else if constexpr (std::is_floating_point_v<M>) {
        if (j.is_string()) {
            const auto special = NonFiniteFromText(j.get_ref<const Json::string_t&>());
            if (!special) ThrowKind(std::is_same_v<M, float> ? "float" : "double", j);
            out = static_cast<M>(*special);
            return;
        }
        if (!j.is_number()) ThrowKind(std::is_same_v<M, float> ? "float" : "double", j);
        const double v = j.get<double>();
        if constexpr (std::is_same_v<M, float>) {
            // The shortest text of the largest float reads back a hair above it; whatever still
            // rounds to a finite float fits (below the largest float plus half its last step).
            constexpr double kFloatLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
            if (std::isfinite(v) && std::fabs(v) >= kFloatLimit) ThrowRange("float", j);
        }
        out = static_cast<M>(v);
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (j.is_null()) {
            out.clear();  // null text reads as empty in both modes
        } else {
            if (!j.is_string()) ThrowKind("string", j);
            out = j.get_ref<const Json::string_t&>();
        }
    } else if constexpr (IsOptional<M>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename M::value_type v{};
            ReadValue(j, v, mode);
            out = std::move(v);
        }
    } else if constexpr (std::is_same_v<M, DateTime>) {
        if (j.is_null()) {
            if (mode == Mode::ConfigRow) out = DateTime::Min();
            return;
        }
        if (!j.is_string()) ThrowKind("date-time text", j);
        const auto parsed = DateTime::Parse(j.get_ref<const Json::string_t&>());
        if (!parsed) ThrowRange("date-time text", j);
        out = *parsed;
    } else if constexpr (std::is_same_v<M, Json>) {
        out = j;
    } else if constexpr (IsVector<M>::value) {
        if (j.is_null()) {
            if (mode == Mode::ConfigRow) out.clear();
            return;
        }
        if (!j.is_array()) ThrowKind("array", j);
        M result;
        result.reserve(j.size());
        std::size_t index = 0;
        for (const auto& element : j) {
            typename M::value_type v{};
            try {
                ReadValue(element, v, mode);
            } catch (TypeError& e) {
                e.Prepend(IndexSegment(index));
                throw;
            }
            result.push_back(std::move(v));
            ++index;
        }
        out = std::move(result);
    } else if constexpr (IsMap<M>::value) {
        if (j.is_null()) {
            if (mode == Mode::ConfigRow) out.clear();
            return;
        }
        if (!j.is_object()) ThrowKind("object", j);
        using K = typename M::key_type;
        M result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            try {
                typename M::mapped_type v{};
                ReadValue(it.value(), v, mode);
                if constexpr (std::is_same_v<K, std::string>) {
                    result.insert_or_assign(it.key(), std::move(v));
                } else if constexpr (std::is_enum_v<K>) {
                    result.insert_or_assign(static_cast<K>(KeyFromText<std::underlying_type_t<K>>(it.key())),
                                            std::move(v));
                } else {
                    static_assert(Integer<K>, "map keys are texts, integers or enums");
                    result.insert_or_assign(KeyFromText<K>(it.key()), std::move(v));
                }
            } catch (TypeError& e) {
                e.Prepend(KeySegment(it.key()));
                throw;
            }
        }
        out = std::move(result);
    } else if constexpr (HasFields<M>) {
        if (j.is_null()) {
            if (mode == Mode::ConfigRow) ResetValue(out);
            return;
        }
        ReadRecord(j, out, mode);
    } else {
        static_assert(sizeof(M) == 0, "no JSON form for this type: declare its fields with ENG_JSON_FIELDS");
    }
}

template <class M>
void WriteValue(const M& value, OrderedJson& out) {
    if constexpr (std::is_floating_point_v<M>) {
        if (!std::isfinite(value))
            out = NonFiniteText(static_cast<double>(value));
        else if constexpr (std::is_same_v<M, float>)
            out = WidenFloat(value);
        else
            out = value;
    } else if constexpr (std::is_same_v<M, bool> || Integer<M> || std::is_same_v<M, std::string>) {
        out = value;
    } else if constexpr (std::is_enum_v<M>) {
        out = static_cast<std::underlying_type_t<M>>(value);
    } else if constexpr (IsOptional<M>::value) {
        if (value)
            WriteValue(*value, out);
        else
            out = nullptr;
    } else if constexpr (std::is_same_v<M, DateTime>) {
        out = value.ToString();
    } else if constexpr (std::is_same_v<M, Json>) {
        out = OrderedJson(value);
    } else if constexpr (IsVector<M>::value) {
        out = OrderedJson::array();
        auto& elements = out.get_ref<OrderedJson::array_t&>();
        elements.reserve(value.size());
        for (const auto& element : value)
            WriteValue(static_cast<const typename M::value_type&>(element), elements.emplace_back());
    } else if constexpr (IsMap<M>::value) {
        out = OrderedJson::object();
        ReserveMembers(out, value.size());
        for (const auto& [key, element] : value) {
            using K = typename M::key_type;
            if constexpr (std::is_same_v<K, std::string>)
                WriteValue(element, AppendMember(out, key));
            else if constexpr (std::is_enum_v<K>)
                WriteValue(element,
                           AppendMember(out, std::to_string(static_cast<std::underlying_type_t<K>>(key))));
            else
                WriteValue(element, AppendMember(out, std::to_string(key)));
        }
    } else if constexpr (HasFields<M>) {
        WriteRecord(value, out);
    } else if constexpr (std::is_convertible_v<const M&, std::string_view>) {
        out = std::string(std::string_view(value));  // literals and views passed to WriteMember
    } else {
        static_assert(sizeof(M) == 0, "no JSON form for this type: declare its fields with ENG_JSON_FIELDS");
    }
}

// Straight to text, branch for branch as WriteValue builds the tree.
template <class M>
void WriteText(const M& value, TextWriter& out) {
    if constexpr (std::is_floating_point_v<M>) {
        if (!std::isfinite(value))
            out.String(NonFiniteText(static_cast<double>(value)));
        else if constexpr (std::is_same_v<M, float>)
            out.Number(WidenFloat(value));
        else
            out.Number(static_cast<double>(value));
    } else if constexpr (std::is_same_v<M, bool>) {
        out.Bool(value);
    } else if constexpr (Integer<M>) {
        if constexpr (std::is_signed_v<M>)
            out.Signed(static_cast<std::int64_t>(value));
        else
            out.Unsigned(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<M, std::string>) {
        out.String(value);
    } else if constexpr (std::is_enum_v<M>) {
        WriteText(static_cast<std::underlying_type_t<M>>(value), out);
    } else if constexpr (IsOptional<M>::value) {
        if (value)
            WriteText(*value, out);
        else
            out.Null();
    } else if constexpr (std::is_same_v<M, DateTime>) {
        out.String(value.ToString());
    } else if constexpr (std::is_same_v<M, Json>) {
        out.Tree(value);
    } else if constexpr (IsVector<M>::value) {
        out.OpenArray();
        for (const auto& element : value) {
            out.Element();
            WriteText(static_cast<const typename M::value_type&>(element), out);
        }
        out.CloseArray();
    } else if constexpr (IsMap<M>::value) {
        using K = typename M::key_type;
        out.OpenObject();
        for (const auto& member : value) {
            // a named pair, not a structured binding: clang 14 cannot capture a binding in a lambda
            const K& key = member.first;
            const auto& element = member.second;
            if constexpr (std::is_same_v<K, std::string>) {
                out.Key(key);
            } else {
                char digits[24];
                const auto number = [&key] {
                    if constexpr (std::is_enum_v<K>)
                        return static_cast<std::underlying_type_t<K>>(key);
                    else
                        return key;
                }();
                const auto result = std::to_chars(digits, digits + sizeof digits, number);
                out.Key(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
            }
            WriteText(element, out);
        }
        out.CloseObject();
    } else if constexpr (HasFields<M>) {
        WriteRecordText(value, out);
    } else if constexpr (std::is_convertible_v<const M&, std::string_view>) {
        out.String(std::string_view(value));
    } else {
        static_assert(sizeof(M) == 0, "no JSON form for this type: declare its fields with ENG_JSON_FIELDS");
    }
}

}  // namespace eng::json::detail
