#pragma once

#include <memory>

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
            // stored only once the constructor has returned, as the managers expect
            auto made = std::make_unique<T>();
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
};

}  // namespace Orvane
