#include "engine/template/persistent_event.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"

namespace eng {

void PersistentEvent::Invoke() const {
    // a call may change this event (or destroy its owner): work on a copy
    std::vector<Call> calls = calls_;
    for (const auto& call : calls) {
        const std::string* arg = call.argument ? &*call.argument : nullptr;
        try {
            if (call.toComponent) {
                if (Component* c = call.component.Get()) ComponentRegistry::Invoke(*c, call.method, arg);
                continue;
            }
            GameObject* target = call.target.Get();
            if (target == nullptr) continue;
            Component* chosen = nullptr;
            for (int i = 0; i < target->ComponentCount() && chosen == nullptr; ++i) {
                Component* c = target->GetComponentAt(i);
                if (c != nullptr && c->IsAlive() && ComponentRegistry::HasMethod(*c, call.method)) chosen = c;
            }
            if (chosen == nullptr) {
                log::Warning("event call " + call.method + ": no component of " + target->Name() + " has it");
                continue;
            }
            ComponentRegistry::Invoke(*chosen, call.method, arg);
        } catch (const std::exception& e) {
            log::Error("event call " + call.method + " failed: " + e.what());
        } catch (...) {
            log::Error("event call " + call.method + " failed");
        }
    }
}

void PersistentEvent::Remap(const ObjectRemap& remap) {
    for (auto& call : calls_) {
        if (GameObject* t = call.target.Get()) call.target = Weak<GameObject>(remap.Map(t));
        if (Component* c = call.component.Get()) call.component = Weak<Component>(remap.Map(c));
    }
}

}  // namespace eng
