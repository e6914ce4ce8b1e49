#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace eng {

// A callback that knows who it calls: two delegates are equal when they call the
// same member function on the same object, or carry the same explicit key.
template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <typename T>
    Delegate(T* object, R (T::*method)(Args...))
        : fn_([object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); }),
          target_(object),
          kind_(typeid(method)) {
        static_assert(sizeof(method) <= sizeof(MethodKey));
        std::memcpy(key_.data(), &method, sizeof(method));
    }

    template <typename T>
    Delegate(const T* object, R (T::*method)(Args...) const)
        : fn_([object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); }),
          target_(object),
          kind_(typeid(method)) {
        static_assert(sizeof(method) <= sizeof(MethodKey));
        std::memcpy(key_.data(), &method, sizeof(method));
    }

    // A free callable made comparable by an explicit (target, key) pair.
    Delegate(std::function<R(Args...)> fn, const void* target, std::size_t key)
        : fn_(std::move(fn)), target_(target), kind_(typeid(std::size_t)) {
        std::memcpy(key_.data(), &key, sizeof(key));
    }

    // A plain function pointer is its own identity.
    Delegate(R (*fn)(Args...)) : fn_(fn), target_(reinterpret_cast<const void*>(fn)), kind_(typeid(fn)) {}

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target_ == b.target_ && a.kind_ == b.kind_ && a.key_ == b.key_;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    std::function<R(Args...)> fn_;
    const void* target_ = nullptr;
    std::type_index kind_ = typeid(void);
    MethodKey key_{};
};

}  // namespace eng
