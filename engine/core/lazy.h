#pragma once

#include "engine/core/teardown.h"

namespace eng {

// Static state made on first use and dropped by the teardown, so the next test (or the next
// use after it) starts from a new T. Never destroyed at exit: a T freed then could reach back
// into statics that are already gone.
//
//   State& S() {
//       static Lazy<State> state;
//       return state.Get();
//   }
template <typename T>
class Lazy {
public:
    constexpr Lazy() = default;
    Lazy(const Lazy&) = delete;
    Lazy& operator=(const Lazy&) = delete;

    T& Get() {
        if (value_ == nullptr) {
            value_ = new T();  // kept until Reset, never freed at exit
            if (!registered_) {
                registered_ = true;
                teardown::Register([this] {
                    registered_ = false;
                    Reset();
                });
            }
        }
        return *value_;
    }
    // Null until Get has made it; lets teardown code avoid making one.
    T* Peek() const { return value_; }
    // Drops it now; the next Get makes a new one. T's destructor may use Get again.
    void Reset() {
        T* old = value_;
        value_ = nullptr;
        delete old;
    }

private:
    T* value_ = nullptr;
    bool registered_ = false;
};

}  // namespace eng
