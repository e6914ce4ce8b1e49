#pragma once

#include <memory>

#include "engine/core/object.h"

namespace eng {

// Non-owning handle to an Object that tests as absent once the object is
// destroyed, or marked destroyed, so a stale handle is caught instead of crashing.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) {
        if (object != nullptr) life_ = object->Life();
    }

    T* Get() const {
        auto life = life_.lock();
        if (!life || !life->alive || life->object == nullptr) return nullptr;
        return static_cast<T*>(life->object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { life_.reset(); }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

private:
    std::weak_ptr<ObjectLife> life_;
};

}  // namespace eng
