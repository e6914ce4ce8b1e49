#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/json/for_each.h"
#include "engine/json/json_types.h"

namespace eng::json {

// One declared field of T: its name, its kind, and how to read, reset, write (as a tree or
// straight to text) and reach it.
template <class T>
struct Field {
    std::string_view name;
    FieldKind kind;
    void (*read)(T& object, const Json& value, Mode mode);
    void (*reset)(T& object);
    void (*write)(const T& object, OrderedJson& out);
    void (*writeText)(const T& object, detail::TextWriter& out);
    const void* (*address)(const T& object);
};

template <class T>
struct FieldTable {
    std::vector<Field<T>> fields;     // base fields first, then in declaration order
    std::vector<std::size_t> byName;  // positions in `fields`, in the order parsed objects keep members

    const Field<T>* Find(std::string_view name) const {
        for (const auto& f : fields) {
            if (f.name == name) return &f;
        }
        return nullptr;
    }
};

namespace detail {
template <class P>
struct MemberOf;
template <class M, class C>
struct MemberOf<M C::*> {
    using Type = M;
};
}  // namespace detail

// Collects the fields of Target; a base's declaration adds its fields to a derived table
// through the same builder, since a pointer to a base member works on the derived type.
template <class Target>
class TableBuilder {
public:
    explicit TableBuilder(FieldTable<Target>& table) : table_(table) {}

    template <auto Member>
    void Add(std::string_view name) {
        using M = typename detail::MemberOf<decltype(Member)>::Type;
        table_.fields.push_back(Field<Target>{
            name,
            detail::KindOf<M>(),
            [](Target& o, const Json& v, Mode mode) { detail::ReadValue(v, o.*Member, mode); },
            [](Target& o) { detail::ResetValue(o.*Member); },
            [](const Target& o, OrderedJson& out) { detail::WriteValue(o.*Member, out); },
            [](const Target& o, detail::TextWriter& out) { detail::WriteText(o.*Member, out); },
            [](const Target& o) -> const void* { return &(o.*Member); },
        });
    }

private:
    FieldTable<Target>& table_;
};

template <class T>
concept HasFields = requires(TableBuilder<T>& b) {
    EngJsonDescribe(static_cast<const T*>(nullptr), b);
};

// The field table of T, built once on first use.
template <HasFields T>
const FieldTable<T>& Table() {
    static const FieldTable<T> table = [] {
        FieldTable<T> t;
        TableBuilder<T> builder(t);
        EngJsonDescribe(static_cast<const T*>(nullptr), builder);
        for (std::size_t i = 0; i < t.fields.size(); ++i) t.byName.push_back(i);
        std::stable_sort(t.byName.begin(), t.byName.end(),
                         [&t](std::size_t a, std::size_t b) { return t.fields[a].name < t.fields[b].name; });
        return t;
    }();
    return table;
}

}  // namespace eng::json

#define ENG_JSON_ADD_FIELD(field) eng_json_builder.template Add<&EngJsonSelf::field>(#field);

// Declares the JSON fields of Type, beside it at namespace scope (in Type's own namespace,
// so lookup finds it). Fields must be public:
//     struct Row { int id = 0; std::vector<int> nail_ids; };
//     ENG_JSON_FIELDS(Row, id, nail_ids)
#define ENG_JSON_FIELDS(Type, ...)                                                                  \
    template <class EngJsonTarget>                                                                  \
    void EngJsonDescribe(const Type*, ::eng::json::TableBuilder<EngJsonTarget>& eng_json_builder) { \
        using EngJsonSelf [[maybe_unused]] = Type;                                                  \
        (void)eng_json_builder;                                                                     \
        __VA_OPT__(ENG_JSON_FOR_EACH(ENG_JSON_ADD_FIELD, __VA_ARGS__))                              \
    }

// The same for a type whose base already declared its fields: the base's come first.
#define ENG_JSON_FIELDS_DERIVED(Type, Base, ...)                                                    \
    template <class EngJsonTarget>                                                                  \
    void EngJsonDescribe(const Type*, ::eng::json::TableBuilder<EngJsonTarget>& eng_json_builder) { \
        using EngJsonSelf [[maybe_unused]] = Type;                                                  \
        EngJsonDescribe(static_cast<const Base*>(nullptr), eng_json_builder);                       \
        __VA_OPT__(ENG_JSON_FOR_EACH(ENG_JSON_ADD_FIELD, __VA_ARGS__))                              \
    }

// Inside the class body instead, where fields may be private; base chaining as above.
#define ENG_JSON_MEMBER_FIELDS(Type, ...)                                                                  \
    template <class EngJsonTarget>                                                                         \
    friend void EngJsonDescribe(const Type*, ::eng::json::TableBuilder<EngJsonTarget>& eng_json_builder) { \
        using EngJsonSelf [[maybe_unused]] = Type;                                                         \
        (void)eng_json_builder;                                                                            \
        __VA_OPT__(ENG_JSON_FOR_EACH(ENG_JSON_ADD_FIELD, __VA_ARGS__))                                     \
    }

#define ENG_JSON_MEMBER_FIELDS_DERIVED(Type, Base, ...)                                                    \
    template <class EngJsonTarget>                                                                         \
    friend void EngJsonDescribe(const Type*, ::eng::json::TableBuilder<EngJsonTarget>& eng_json_builder) { \
        using EngJsonSelf [[maybe_unused]] = Type;                                                         \
        EngJsonDescribe(static_cast<const Base*>(nullptr), eng_json_builder);                              \
        __VA_OPT__(ENG_JSON_FOR_EACH(ENG_JSON_ADD_FIELD, __VA_ARGS__))                                     \
    }
