#include "engine/template/fields.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"

namespace eng::tmpl {

namespace {

struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<FieldTable>> tables;
    std::vector<FieldTable*> order;
    // component class -> tables that apply, own class first
    std::unordered_map<std::type_index, std::vector<const FieldTable*>> byClass;
};

Registry& R() {
    static Lazy<Registry> registry;
    return registry.Get();
}

}  // namespace

const FieldInfo* FieldTable::Find(std::string_view name) const {
    for (const auto& f : fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

namespace detail {

FieldTable& TableFor(std::type_index type, const char* typeName, void* (*fromComponent)(Component*)) {
    auto& r = R();
    auto& slot = r.tables[type];
    if (!slot) {
        slot = std::make_unique<FieldTable>();
        slot->type = type;
        slot->typeName = typeName;
        slot->fromComponent = fromComponent;
        r.order.push_back(slot.get());
        r.byClass.clear();
    }
    return *slot;
}

const FieldTable* FindTable(std::type_index type) {
    auto& r = R();
    auto it = r.tables.find(type);
    return it == r.tables.end() ? nullptr : it->second.get();
}

void AddField(FieldTable& table, FieldInfo field) {
    for (auto& f : table.fields) {
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    }
    table.fields.push_back(std::move(field));
}

std::string TypeOfJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

bool ReadFloats(const Json& v, float* out, int count, ReadContext& ctx, const char* what) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) {
        ctx.Fail(std::string("expected ") + what + ", got " + v.dump());
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const auto& e = v[static_cast<size_t>(i)];
        if (!e.is_number()) {
            ctx.Fail(std::string("expected ") + what + ", got " + v.dump());
            return false;
        }
        out[i] = e.get<float>();
    }
    return true;
}

bool ReadColour(const Json& v, float* out, int count, ReadContext& ctx) {
    std::string s = v.get<std::string>();
    bool hex = s.size() > 1 && s[0] == '#' &&
               std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    size_t digits = s.size() - 1;
    if (!hex || !(digits == 6 || (count == 4 && digits == 8))) {
        ctx.Fail("expected a colour \"#RRGGBB\"" + std::string(count == 4 ? " or \"#RRGGBBAA\"" : "") + ", got " + s);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (static_cast<size_t>(i) * 2 >= digits) {
            out[i] = 1.0f;
            continue;
        }
        out[i] = static_cast<float>(std::stoi(s.substr(1 + static_cast<size_t>(i) * 2, 2), nullptr, 16)) / 255.0f;
    }
    return true;
}

void ReadStruct(std::type_index type, void* object, const Json& v, ReadContext& ctx) {
    const FieldTable* table = FindTable(type);
    if (table == nullptr) return ctx.Fail("no field table for the struct " + std::string(type.name()));
    if (v.is_null()) return;
    if (!v.is_object()) return ctx.Fail("expected an object, got " + TypeOfJson(v));
    std::string place = ctx.Place();
    for (auto it = v.begin(); it != v.end(); ++it) {
        ctx.SetPlace(place + "." + it.key());
        if (const FieldInfo* f = table->Find(it.key())) {
            f->read(object, it.value(), ctx);
        } else {
            ctx.Warn("no such field");
        }
    }
    ctx.SetPlace(place);
}

void RemapStruct(std::type_index type, void* object, const ObjectRemap& remap) {
    const FieldTable* table = FindTable(type);
    if (table == nullptr) return;
    for (const auto& f : table->fields) {
        if (f.remap) f.remap(object, remap);
    }
}

void ReadReference(const Json& v, ReadContext& ctx, std::function<std::string(const RefTarget&)> apply) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return;
    if (!v.is_string()) return ctx.Fail("expected a reference (a path, \".\" or \"#id\"), got " + TypeOfJson(v));
    ctx.Defer(v.get<std::string>(), std::move(apply));
}

void ReadEvent(const Json& v, PersistentEvent& event, ReadContext& ctx) {
    event.Clear();
    if (v.is_null()) return;
    if (!v.is_object() && !v.is_array()) {
        return ctx.Fail("expected a call {\"method\": ...} or a list of them, got " + TypeOfJson(v));
    }
    const Json list = v.is_array() ? v : Json::array({v});
    PersistentEvent* ev = &event;
    ReadContext* context = &ctx;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& call = list[i];
        if (!call.is_object() || !call.contains("method") || !call["method"].is_string() ||
            call["method"].get<std::string>().empty()) {
            ctx.Fail("a call needs a \"method\"");
            continue;
        }
        PersistentEvent::Call c;
        c.method = call["method"].get<std::string>();
        bool bad = false;
        for (auto it = call.begin(); it != call.end(); ++it) {
            if (it.key() == "method" || it.key() == "target") continue;
            if (it.key() == "arg" && it.value().is_string()) {
                c.argument = it.value().get<std::string>();
            } else if (it.key() == "arg") {
                ctx.Fail("a call's \"arg\" is a text");
                bad = true;
            } else {
                ctx.Fail("a call has no \"" + it.key() + "\"");
                bad = true;
            }
        }
        if (bad) continue;
        std::string target = ".";
        if (call.contains("target")) {
            if (!call["target"].is_string()) {
                ctx.Fail("a call's \"target\" is a reference text");
                continue;
            }
            target = call["target"].get<std::string>();
        }
        size_t index = ev->Calls().size();
        std::string method = c.method;
        ev->AddCall(std::move(c));
        ctx.Defer(target, [ev, index, method, context](const RefTarget& t) -> std::string {
            auto& slot = ev->Calls()[index];
            slot.target = Weak<GameObject>(t.node);
            slot.component = Weak<Component>(t.component);
            slot.toComponent = t.component != nullptr;
            bool found = false;
            if (t.component != nullptr) {
                found = ComponentRegistry::HasMethod(*t.component, method);
            } else {
                for (int k = 0; k < t.node->ComponentCount() && !found; ++k) {
                    Component* c = t.node->GetComponentAt(k);
                    found = c != nullptr && ComponentRegistry::HasMethod(*c, method);
                }
            }
            if (!found) context->Warn("no component there has the method " + method);
            return "";
        });
    }
}

}  // namespace detail

void Codec<glm::quat>::Read(const Json& v, glm::quat& out, ReadContext& ctx) {
    if (v.is_array() && v.size() == 3) {
        glm::vec3 e;
        if (detail::ReadFloats(v, &e.x, 3, ctx, "Euler degrees [x, y, z]")) out = EulerToQuat(e);
        return;
    }
    glm::vec4 q;
    if (!detail::ReadFloats(v, &q.x, 4, ctx, "[x, y, z, w] or Euler degrees [x, y, z]")) return;
    glm::quat r(q.w, q.x, q.y, q.z);
    float len = glm::length(r);
    if (len < 1e-6f) return ctx.Fail("a rotation of length 0");
    out = r / len;
}

std::vector<AppliedTable> TablesOf(Component& component) {
    auto& r = R();
    std::type_index type = typeid(component);
    auto it = r.byClass.find(type);
    if (it == r.byClass.end()) {
        std::vector<const FieldTable*> list;
        if (auto own = r.tables.find(type); own != r.tables.end()) list.push_back(own->second.get());
        for (const FieldTable* t : r.order) {
            if (t->type == type || t->fromComponent == nullptr || t->fromComponent(&component) == nullptr) continue;
            list.push_back(t);
        }
        it = r.byClass.emplace(type, std::move(list)).first;
    }
    std::vector<AppliedTable> out;
    out.reserve(it->second.size());
    for (const FieldTable* t : it->second) {
        if (void* object = t->fromComponent(&component)) out.push_back({t, object});
    }
    return out;
}

bool ReadField(Component& component, std::string_view name, const Json& value, ReadContext& ctx) {
    for (const auto& applied : TablesOf(component)) {
        if (const FieldInfo* f = applied.table->Find(name)) {
            f->read(applied.object, value, ctx);
            return true;
        }
    }
    return false;
}

void RemapFields(Component& component, const ObjectRemap& remap) {
    for (const auto& applied : TablesOf(component)) {
        for (const auto& f : applied.table->fields) {
            if (f.remap) f.remap(applied.object, remap);
        }
    }
}

void ReadContext::Fail(std::string_view message) {
    errors_.push_back(place_.empty() ? std::string(message) : place_ + ": " + std::string(message));
}

void ReadContext::Warn(std::string_view message) {
    log::Warning("template " + (place_.empty() ? std::string(message) : place_ + ": " + std::string(message)));
}

void ReadContext::Defer(std::string reference, std::function<std::string(const RefTarget&)> apply) {
    pending_.push_back(Pending{std::move(reference), place_, treeRoot_, std::move(apply)});
}

}  // namespace eng::tmpl
