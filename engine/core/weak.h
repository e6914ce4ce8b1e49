#pragma once

#include <memory>
#include <stdexcept>

#include "engine/core/object.h"

namespace eng {

// Thrown by * and -> on a handle whose object is gone: the callback boundary
// that called in logs it, where a null dereference would crash the game.
class StaleHandle : public std::logic_error {
public:
    StaleHandle() : std::logic_error("stale handle dereferenced") {}
};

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
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { life_.reset(); }

    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

private:
    T* Checked() const {
        T* object = Get();
        if (object == nullptr) throw StaleHandle();
        return object;
    }

    std::weak_ptr<ObjectLife> life_;
};

}  // namespace eng
