#pragma once

#include <any>
#include <memory>

namespace Orvane {

// A page payload read as T: held by value or through a shared pointer. Null for
// an empty payload or one of another type.
template <typename T>
T* PayloadAs(std::any& data) {
    if (auto* v = std::any_cast<T>(&data)) return v;
    if (auto* p = std::any_cast<std::shared_ptr<T>>(&data)) return p->get();
    return nullptr;
}

template <typename T>
const T* PayloadAs(const std::any& data) {
    if (const auto* v = std::any_cast<T>(&data)) return v;
    if (const auto* p = std::any_cast<std::shared_ptr<T>>(&data)) return p->get();
    return nullptr;
}

}  // namespace Orvane
