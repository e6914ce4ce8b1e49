#pragma once

#include <deque>

#include "engine/core/weak.h"
#include "engine/scene/world.h"

namespace Orvane {

// A pool of copies of one template object, reached through its component T.
// Idle copies are inactive; Get hands the oldest one out active, or a new copy
// when none is idle. Copies are made with Instantiate, so T's class must be
// registered with the component registry. A copy destroyed meanwhile is skipped.
template <typename T>
class ObjectPool {
public:
    ObjectPool(T* templateComponent, int initialSize) : template_(templateComponent) {
        for (int i = 0; i < initialSize; ++i) {
            if (T* copy = MakeCopy()) {
                copy->GetGameObject()->SetActive(false);
                objects_.push_back(copy);
            }
        }
    }

    T* Get() {
        while (!objects_.empty()) {
            T* idle = objects_.front().Get();
            objects_.pop_front();
            if (idle == nullptr) continue;
            idle->GetGameObject()->SetActive(true);
            return idle;
        }
        return MakeCopy();
    }

    void Release(T* obj) {
        if (obj == nullptr) return;
        obj->GetGameObject()->SetActive(false);
        objects_.push_back(obj);
    }

    const T* Template() const { return template_.Get(); }
    int IdleCount() const { return static_cast<int>(objects_.size()); }

private:
    T* MakeCopy() {
        T* original = template_.Get();
        if (original == nullptr) return nullptr;
        eng::GameObject* copy = eng::Instantiate(*original->GetGameObject());
        return copy != nullptr ? copy->template GetComponent<T>() : nullptr;
    }

    const eng::Weak<T> template_;
    std::deque<eng::Weak<T>> objects_;
};

}  // namespace Orvane
