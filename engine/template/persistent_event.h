#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"

namespace eng {

class ObjectRemap;

// A list of calls set in a template: (target, method name, optional text argument),
// made through the component registry's method table. A button's click, an item's
// unlock, an animation event.
//
// A call that names a component calls that component. A call that names only an
// object calls the first live component on it whose class has the method. A call
// whose target is gone is skipped; a missing method is logged by the registry.
class PersistentEvent {
public:
    struct Call {
        Weak<GameObject> target;
        Weak<Component> component;
        bool toComponent = false;  // the template chose the component, not only the object
        std::string method;
        std::optional<std::string> argument;
    };

    void AddCall(Call call) { calls_.push_back(std::move(call)); }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call>& Calls() { return calls_; }
    bool Empty() const { return calls_.empty(); }
    void Clear() { calls_.clear(); }

    // Makes every call in order; a call that throws is logged and the rest still run.
    void Invoke() const;

    // After Instantiate of a live tree: targets inside the original point at their copies.
    void Remap(const ObjectRemap& remap);

private:
    std::vector<Call> calls_;
};

}  // namespace eng
