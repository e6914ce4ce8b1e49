#include "engine/scene/component_registry.h"

#include <exception>
#include <unordered_map>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/lazy.h"
#include "engine/core/weak.h"
#include "engine/scene/world_detail.h"

namespace eng {

namespace {

struct ClassEntry {
    std::string name;
    std::type_index type;
    ComponentRegistry::Factory factory;
    ComponentRegistry::Copier copier;
    bool (*isA)(const Component&);
};

struct MethodEntry {
    std::type_index type;
    bool (*isA)(const Component&);
    bool takesString;
    ComponentRegistry::Method call;
};

struct Registry {
    std::vector<ClassEntry> classes;  // registration order
    std::unordered_map<std::string, size_t> byName;
    std::unordered_map<std::type_index, size_t> byType;
    std::unordered_map<std::string, std::vector<MethodEntry>> methods;
};

Registry& R() {
    static Lazy<Registry> registry;
    return registry.Get();
}

const ClassEntry* ClassOf(const Component& c) {
    auto& r = R();
    auto it = r.byType.find(std::type_index(typeid(c)));
    if (it != r.byType.end()) return &r.classes[it->second];
    // an unregistered subclass: the latest registered class it derives from
    for (auto e = r.classes.rbegin(); e != r.classes.rend(); ++e) {
        if (e->isA(c)) return &*e;
    }
    return nullptr;
}

// The best entry for the component: its own class before bases, the asked form before the other.
const MethodEntry* FindMethod(const Component& c, std::string_view name, bool withArg) {
    auto& r = R();
    auto it = r.methods.find(std::string(name));
    if (it == r.methods.end()) return nullptr;
    const MethodEntry* best = nullptr;
    int bestScore = -1;
    std::type_index own(typeid(c));
    for (const auto& m : it->second) {
        if (!m.isA(c)) continue;
        int score = (m.type == own ? 2 : 0) + (m.takesString == withArg ? 1 : 0);
        if (score > bestScore) {
            best = &m;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

void ComponentRegistry::RegisterClass(std::string name, std::type_index type, Factory factory, Copier copier,
                                      IsAFn isA) {
    auto& r = R();
    auto found = r.byName.find(name);
    if (found != r.byName.end()) {
        ClassEntry& e = r.classes[found->second];
        r.byType.erase(e.type);
        e = ClassEntry{name, type, std::move(factory), std::move(copier), isA};
        r.byType[type] = found->second;
        return;
    }
    size_t index = r.classes.size();
    r.classes.push_back(ClassEntry{name, type, std::move(factory), std::move(copier), isA});
    r.byName[std::move(name)] = index;
    r.byType[type] = index;
}

void ComponentRegistry::AddMethod(std::type_index type, IsAFn isA, std::string name, bool takesString,
                                  Method method) {
    auto& list = R().methods[std::move(name)];
    for (auto& m : list) {
        if (m.type == type && m.takesString == takesString) {
            m.call = std::move(method);
            return;
        }
    }
    list.push_back(MethodEntry{type, isA, takesString, std::move(method)});
}

bool ComponentRegistry::IsRegistered(std::string_view className) {
    auto& r = R();
    return r.byName.find(std::string(className)) != r.byName.end();
}

std::string ComponentRegistry::ClassNameOf(const Component& component) {
    const ClassEntry* e = ClassOf(component);
    return e != nullptr ? e->name : std::string();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view className) {
    auto& r = R();
    auto it = r.byName.find(std::string(className));
    if (it == r.byName.end()) {
        log::Error("no component class named " + std::string(className));
        return nullptr;
    }
    const ClassEntry& e = r.classes[it->second];
    if (!e.factory) {
        log::Error("component class " + e.name + " cannot be created by name");
        return nullptr;
    }
    return Guarded([&e] { return "creating " + e.name; }, e.factory);
}

Component* ComponentRegistry::Add(GameObject& object, std::string_view className) {
    auto component = Create(className);
    if (!component) return nullptr;
    return object.AddComponent(std::move(component));
}

std::unique_ptr<Component> ComponentRegistry::Copy(const Component& component) {
    auto& r = R();
    auto it = r.byType.find(std::type_index(typeid(component)));
    // only the exact class: a base's copier would slice off the subclass
    if (it == r.byType.end() || !r.classes[it->second].copier) return nullptr;
    const ClassEntry& e = r.classes[it->second];
    return Guarded([&e] { return "copying " + e.name; }, [&] { return e.copier(component); });
}

bool ComponentRegistry::Invoke(Component& component, std::string_view method, const std::string* arg) {
    const MethodEntry* m = FindMethod(component, method, arg != nullptr);
    if (m == nullptr) {
        std::string cls = ClassNameOf(component);
        log::Error("no method " + std::string(method) + " on " +
                   (cls.empty() ? std::string("component") : cls));
        return false;
    }
    auto call = m->call;  // the method may register methods
    // counted as a callback: what the method destroys at once stays allocated until the
    // frame's Destroy phase, so the method (and its caller) may still touch itself
    ++scene_detail::State().callbackDepth;
    Guarded([method] { return "method " + std::string(method); }, [&] { call(component, arg); });
    --scene_detail::State().callbackDepth;
    return true;
}

int ComponentRegistry::SendMessage(GameObject& object, std::string_view method, const std::string* arg) {
    std::vector<Weak<Component>> targets;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (c->IsAlive() && FindMethod(*c, method, arg != nullptr) != nullptr) targets.emplace_back(c);
    }
    int called = 0;
    for (auto& weak : targets) {
        if (Component* c = weak.Get()) {
            Invoke(*c, method, arg);
            ++called;
        }
    }
    if (called == 0)
        log::Warning("message " + std::string(method) + " found no receiver on " + object.Name());
    return called;
}

bool ComponentRegistry::HasMethod(const Component& component, std::string_view method) {
    return FindMethod(component, method, false) != nullptr;
}

}  // namespace eng
