#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/game_object.h"

namespace eng {

// Component classes by name, so templates and pages can attach a component by its
// class name, plus a table of methods callable by name with no argument or with one
// string (persistent events, animation events, delayed invokes, host messages).
//
//   ComponentRegistry::Register<Spinner>("Spinner");
//   ComponentRegistry::RegisterMethod<Spinner>("Spin", &Spinner::Spin);
//
// A class that is copy constructible also gets a copier, which Instantiate uses.
// Registration is static state: it is cleared by the teardown between tests, so a
// module registers its classes from a function its tests (and the game's start-up) call.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Copier = std::function<std::unique_ptr<Component>(const Component&)>;
    using Method = std::function<void(Component&, const std::string*)>;

    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "transforms are not attached by name");
        Factory factory;
        if constexpr (std::is_default_constructible_v<T>) factory = [] { return std::make_unique<T>(); };
        Copier copier;
        if constexpr (std::is_copy_constructible_v<T>) {
            copier = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        }
        RegisterClass(std::move(name), typeid(T), std::move(factory), std::move(copier), IsA<T>);
    }

    template <typename T>
    static void RegisterMethod(std::string name, void (T::*method)()) {
        AddMethod(typeid(T), IsA<T>, std::move(name), false, [method](Component& c, const std::string*) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
        });
    }
    template <typename T>
    static void RegisterMethod(std::string name, void (T::*method)(const std::string&)) {
        AddMethod(typeid(T), IsA<T>, std::move(name), true, [method](Component& c, const std::string* arg) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*method)(arg != nullptr ? *arg : std::string());
        });
    }
    template <typename T>
    static void RegisterMethod(std::string name, void (T::*method)(std::string)) {
        AddMethod(typeid(T), IsA<T>, std::move(name), true, [method](Component& c, const std::string* arg) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*method)(arg != nullptr ? *arg : std::string());
        });
    }

    static bool IsRegistered(std::string_view className);
    // The registered name of the component's class (its most derived registered class), or "".
    static std::string ClassNameOf(const Component& component);
    // A new, unattached component of the class, or null (unknown class: logged).
    static std::unique_ptr<Component> Create(std::string_view className);
    // Creates and attaches (waking it inside the call if the object is active).
    static Component* Add(GameObject& object, std::string_view className);
    // A copy of the component with its fields, or null if its class has no copier.
    static std::unique_ptr<Component> Copy(const Component& component);

    // Calls the method registered under name for the component's class or one of its
    // bases. With arg null the no-argument form is preferred, else the string form;
    // when only the other form exists it is used (a missing string reads as "").
    // False when no such method is registered (logged). An exception thrown by the
    // method is logged and answers true: the call happened.
    static bool Invoke(Component& component, std::string_view method, const std::string* arg = nullptr);
    static bool Invoke(Component& component, std::string_view method, const std::string& arg) {
        return Invoke(component, method, &arg);
    }
    // Calls the method on every live component of the object that has it; the count
    // of components called. Nothing found is logged, as a lost message would be.
    static int SendMessage(GameObject& object, std::string_view method, const std::string* arg = nullptr);
    static bool HasMethod(const Component& component, std::string_view method);

private:
    using IsAFn = bool (*)(const Component&);
    template <typename T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    static void RegisterClass(std::string name, std::type_index type, Factory factory, Copier copier,
                              IsAFn isA);
    static void AddMethod(std::type_index type, IsAFn isA, std::string name, bool takesString, Method method);
};

}  // namespace eng
