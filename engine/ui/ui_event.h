#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/template/persistent_event.h"

namespace eng::ui {

// A control's event: persistent calls from templates (a method by name on a
// component, with an optional string), then listeners added from code (delegates,
// so the same one can be removed again), in the order added. A listener that throws
// is logged and the rest still run.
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

    // The calls a template set up: methods by name on components of the page.
    PersistentEvent& Persistent() { return persistent_; }
    const PersistentEvent& Persistent() const { return persistent_; }

    void Invoke(Args... args) {
        persistent_.Invoke();
        auto copy = listeners_;
        for (auto& l : copy) {
            if (!l) continue;
            Guarded("UI listener", [&] { l(args...); });
        }
    }

    // After a tree copy: persistent targets inside the copied tree point at the copies.
    void Remap(const ObjectRemap& remap) { persistent_.Remap(remap); }

private:
    std::vector<Listener> listeners_;
    PersistentEvent persistent_;
};

}  // namespace eng::ui
