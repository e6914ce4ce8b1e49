#pragma once

#include <type_traits>

// An enumeration value as its integer: the table key of item ids and the like.
struct ExtendEnum {
    template <typename E>
    static constexpr int ToInt(E e) {
        static_assert(std::is_enum_v<E>);
        return static_cast<int>(e);
    }
};
