#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"

namespace eng::ui {

// A control's event: listeners added from code (delegates, so the same one can be
// removed again) and persistent calls from templates (a method by name on a
// component, with an optional string). Listeners run in the order added; one
// that throws is logged and the rest still run.
template <typename... Args>
class UiEvent {
public:
    using Listener = Delegate<void(Args...)>;

    UiEvent() = default;
    // A copy (a cloned control) keeps the template's persistent calls only: listeners
    // added from code belong to the original.
    UiEvent(const UiEvent& other) : persistent_(other.persistent_) {}
    UiEvent& operator=(const UiEvent& other) {
        persistent_ = other.persistent_;
        listeners_.clear();
        return *this;
    }

    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    void RemoveListener(const Listener& l) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (*it == l) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void AddPersistent(Component* target, std::string method, std::string argument = {}, bool hasArgument = false) {
        persistent_.push_back(Persistent{Weak<Component>(target), std::move(method), std::move(argument), hasArgument});
    }
    int PersistentCount() const { return static_cast<int>(persistent_.size()); }

    void Invoke(Args... args) {
        for (auto& p : std::vector<Persistent>(persistent_)) {
            if (Component* c = p.target.Get()) {
                ComponentRegistry::Invoke(*c, p.method, p.hasArgument ? &p.argument : nullptr);
            }
        }
        auto copy = listeners_;
        for (auto& l : copy) {
            if (!l) continue;
            try {
                l(args...);
            } catch (const std::exception& e) {
                log::Error(std::string("UI listener failed: ") + e.what());
            } catch (...) {
                log::Error("UI listener failed");
            }
        }
    }

    // After a tree copy: persistent targets inside the copied tree point at the copies.
    void Remap(const ObjectRemap& remap) {
        for (auto& p : persistent_) p.target = remap.Map(p.target.Get());
    }

private:
    struct Persistent {
        Weak<Component> target;
        std::string method;
        std::string argument;
        bool hasArgument = false;
    };
    std::vector<Listener> listeners_;
    std::vector<Persistent> persistent_;
};

}  // namespace eng::ui
