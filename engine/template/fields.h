#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/template/persistent_event.h"
#include "engine/template/read_context.h"

// Field tables: which members of a component (or of a plain struct used inside one)
// a template may set, by name. Register them beside the component's class:
//
//   eng::tmpl::Fields<Spinner>::Add("speed", &Spinner::speed_);
//   ENG_TEMPLATE_FIELD(ItemObj, breakEvent);   // name = member name
//
// A component gets the fields of every registered class it derives from. Supported
// member types: bool, integers, float, double, std::string (asset addresses are
// strings), glm::vec2/3/4 ([x, y, ...]; vec3/vec4 also "#RRGGBB" or "#RRGGBBAA"
// colours), glm::quat ([x, y, z, w] or Euler degrees [x, y, z]), enums (as their
// int), Weak<GameObject>, Weak<SomeComponent>, PersistentEvent, std::vector of any
// of these, and structs that have a field table of their own.
//
// Field tables are static state: the teardown clears them, so a module registers
// its fields from the same function that registers its component classes. A second
// Add of one name replaces the first.
namespace eng::tmpl {

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
    // Null for a field that holds no reference.
    std::function<void(void* object, const ObjectRemap& remap)> remap;
};

struct FieldTable {
    std::type_index type = typeid(void);
    std::string typeName;
    std::vector<FieldInfo> fields;
    // dynamic_cast to the table's class, for components; null for plain structs.
    void* (*fromComponent)(Component*) = nullptr;

    const FieldInfo* Find(std::string_view name) const;
};

namespace detail {
FieldTable& TableFor(std::type_index type, const char* typeName, void* (*fromComponent)(Component*));
const FieldTable* FindTable(std::type_index type);
void AddField(FieldTable& table, FieldInfo field);
}  // namespace detail

// The field tables that apply to a component: its own class first, then its bases.
struct AppliedTable {
    const FieldTable* table;
    void* object;
};
std::vector<AppliedTable> TablesOf(Component& component);

// Sets one field by name from a JSON value (a bad value fails ctx); false when no
// table of the component has the name.
bool ReadField(Component& component, std::string_view name, const Json& value, ReadContext& ctx);

// For OnCloned: points every reference field (and event target) of the component
// that named an object of the original tree at its copy.
void RemapFields(Component& component, const ObjectRemap& remap);

template <typename V, typename Enable = void>
struct Codec;

namespace detail {
std::string TypeOfJson(const Json& value);
bool ReadFloats(const Json& value, float* out, int count, ReadContext& ctx, const char* what);
bool ReadColour(const Json& value, float* out, int count, ReadContext& ctx);
void ReadStruct(std::type_index type, void* object, const Json& value, ReadContext& ctx);
void RemapStruct(std::type_index type, void* object, const ObjectRemap& remap);
void ReadReference(const Json& value, ReadContext& ctx, std::function<std::string(const RefTarget&)> apply);
void ReadEvent(const Json& value, PersistentEvent& event, ReadContext& ctx);
}  // namespace detail

template <>
struct Codec<bool> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, bool& out, ReadContext& ctx) {
        if (!v.is_boolean()) return ctx.Fail("expected true or false, got " + detail::TypeOfJson(v));
        out = v.get<bool>();
    }
};

template <typename I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, I& out, ReadContext& ctx) {
        bool fits = false;
        if (v.is_number_unsigned()) {
            fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
        } else if (v.is_number_integer()) {
            auto n = v.get<std::int64_t>();
            fits = std::is_signed_v<I> ? (n >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                                          n <= static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                                       : n >= 0 && static_cast<std::uint64_t>(n) <=
                                                       static_cast<std::uint64_t>(std::numeric_limits<I>::max());
        } else {
            return ctx.Fail("expected a whole number, got " + detail::TypeOfJson(v));
        }
        if (!fits) return ctx.Fail("number out of range: " + v.dump());
        out = v.get<I>();
    }
};

template <typename F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, F& out, ReadContext& ctx) {
        if (!v.is_number()) return ctx.Fail("expected a number, got " + detail::TypeOfJson(v));
        out = v.get<F>();
    }
};

template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, E& out, ReadContext& ctx) {
        std::underlying_type_t<E> n{};
        bool before = ctx.Failed();
        Codec<std::underlying_type_t<E>>::Read(v, n, ctx);
        if (ctx.Failed() == before) out = static_cast<E>(n);
    }
};

template <>
struct Codec<std::string> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, std::string& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_string()) return ctx.Fail("expected a text, got " + detail::TypeOfJson(v));
        out = v.get<std::string>();
    }
};

template <>
struct Codec<glm::vec2> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, glm::vec2& out, ReadContext& ctx) {
        glm::vec2 r;
        if (detail::ReadFloats(v, &r.x, 2, ctx, "[x, y]")) out = r;
    }
};

template <>
struct Codec<glm::vec3> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, glm::vec3& out, ReadContext& ctx) {
        glm::vec3 r;
        if (v.is_string() ? detail::ReadColour(v, &r.x, 3, ctx) : detail::ReadFloats(v, &r.x, 3, ctx, "[x, y, z]")) {
            out = r;
        }
    }
};

template <>
struct Codec<glm::vec4> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, glm::vec4& out, ReadContext& ctx) {
        glm::vec4 r;
        if (v.is_string() ? detail::ReadColour(v, &r.x, 4, ctx)
                          : detail::ReadFloats(v, &r.x, 4, ctx, "[x, y, z, w]")) {
            out = r;
        }
    }
};

template <>
struct Codec<glm::quat> {
    static constexpr bool kHasRefs = false;
    static void Read(const Json& v, glm::quat& out, ReadContext& ctx);
};

template <typename T>
struct Codec<Weak<T>> {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                  "a reference field names a GameObject or a component");
    static constexpr bool kHasRefs = true;
    static void Read(const Json& v, Weak<T>& out, ReadContext& ctx) {
        out.Reset();
        Weak<T>* slot = &out;
        detail::ReadReference(v, ctx, [slot](const RefTarget& t) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = Weak<T>(t.node);
                return "";
            } else {
                T* found = t.component != nullptr ? dynamic_cast<T*>(t.component) : t.node->GetComponent<T>();
                if (found == nullptr) return "no component of the field's type there";
                *slot = Weak<T>(found);
                return "";
            }
        });
    }
    static void Remap(Weak<T>& v, const ObjectRemap& remap) {
        if (T* t = v.Get()) v = Weak<T>(remap.Map(t));
    }
};

template <>
struct Codec<PersistentEvent> {
    static constexpr bool kHasRefs = true;
    static void Read(const Json& v, PersistentEvent& out, ReadContext& ctx) { detail::ReadEvent(v, out, ctx); }
    static void Remap(PersistentEvent& v, const ObjectRemap& remap) { v.Remap(remap); }
};

template <typename V>
struct Codec<std::vector<V>> {
    static constexpr bool kHasRefs = Codec<V>::kHasRefs;
    static void Read(const Json& v, std::vector<V>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_array()) return ctx.Fail("expected a list, got " + detail::TypeOfJson(v));
        // sized first: deferred references keep the address of their element
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) Codec<V>::Read(v[i], out[i], ctx);
    }
    static void Remap(std::vector<V>& v, const ObjectRemap& remap) {
        if constexpr (Codec<V>::kHasRefs) {
            for (auto& e : v) Codec<V>::Remap(e, remap);
        }
    }
};

// Anything else is a plain struct with a field table of its own.
template <typename S, typename Enable>
struct Codec {
    static_assert(std::is_class_v<S> && !std::is_base_of_v<Component, S>,
                  "no template codec for this field type (components are referenced with Weak<T>)");
    static constexpr bool kHasRefs = true;  // not known until its table is read
    static void Read(const Json& v, S& out, ReadContext& ctx) { detail::ReadStruct(typeid(S), &out, v, ctx); }
    static void Remap(S& v, const ObjectRemap& remap) { detail::RemapStruct(typeid(S), &v, remap); }
};

template <typename T>
class Fields {
public:
    template <typename M>
    static void Add(std::string name, M T::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.read = [member](void* object, const Json& value, ReadContext& ctx) {
            Codec<M>::Read(value, static_cast<T*>(object)->*member, ctx);
        };
        if constexpr (Codec<M>::kHasRefs) {
            field.remap = [member](void* object, const ObjectRemap& remap) {
                Codec<M>::Remap(static_cast<T*>(object)->*member, remap);
            };
        }
        detail::AddField(detail::TableFor(typeid(T), typeid(T).name(), &FromComponent), std::move(field));
    }

private:
    static void* FromComponent(Component* c) {
        if constexpr (std::is_base_of_v<Component, T> && std::is_polymorphic_v<T>) {
            return dynamic_cast<T*>(c);
        } else {
            (void)c;
            return nullptr;
        }
    }
};

}  // namespace eng::tmpl

#define ENG_TEMPLATE_FIELD(Type, member) ::eng::tmpl::Fields<Type>::Add(#member, &Type::member)
