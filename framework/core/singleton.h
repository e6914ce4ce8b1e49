#pragma once

#include <memory>
#include <stdexcept>

#include "engine/core/teardown.h"

namespace Orvane {

// Base of the game's managers and controllers: one instance per T, made on
// first use and kept for the run. The reset hook exists for tests only.
template <typename T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& instance() {
        if (!_instance) {
            // stored only once the constructor has returned, so a constructor that asks
            // for its own instance would recurse without end; stop it plainly instead
            if (constructing_) throw std::logic_error("Singleton: a constructor asked for its own instance");
            constructing_ = true;
            std::unique_ptr<T> made;
            try {
                made = std::make_unique<T>();
            } catch (...) {
                constructing_ = false;
                throw;
            }
            constructing_ = false;
            _instance = std::move(made);
            eng::teardown::Register([] { _instance.reset(); });
        }
        return *_instance;
    }

    // True once the instance exists; lets teardown code avoid creating one.
    static bool HasInstance() { return _instance != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
    static inline bool constructing_ = false;
};

}  // namespace Orvane
