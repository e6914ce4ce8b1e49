#pragma once

#include <algorithm>
#include <any>
#include <chrono>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"

namespace Orvane {

class ArrayUtil {
public:
    // listObj holds a std::vector<T>; an empty one logs and gives {}, another
    // type throws std::bad_any_cast.
    template <typename T>
    static std::vector<T> ListToArr(const std::any& listObj, bool reverse) {
        if (!listObj.has_value()) {
            eng::log::Error("传入列表错误===");
            return {};
        }
        std::vector<T> arr = std::any_cast<const std::vector<T>&>(listObj);
        if (reverse) std::reverse(arr.begin(), arr.end());
        return arr;
    }

    // Shuffles every element but the one at ignoreIndex, which stays where it is.
    // Throws std::out_of_range for a bad index.
    template <typename T>
    static void ShuffleArray(std::vector<T>& array, int ignoreIndex) {
        if (ignoreIndex < 0 || ignoreIndex >= static_cast<int>(array.size())) {
            throw std::out_of_range("ignoreIndex: Index is out of range.");
        }
        std::vector<T> work;
        work.reserve(array.size() - 1);
        for (int i = 0; i < static_cast<int>(array.size()); ++i) {
            if (i != ignoreIndex) work.push_back(array[static_cast<std::size_t>(i)]);
        }
        std::mt19937 random(
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (std::size_t k = work.size(); k >= 2; --k) {
            std::uniform_int_distribution<std::size_t> pick(0, k - 1);
            std::swap(work[k - 1], work[pick(random)]);
        }
        auto from = work.begin();
        for (int i = 0; i < static_cast<int>(array.size()); ++i) {
            if (i != ignoreIndex) array[static_cast<std::size_t>(i)] = *from++;
        }
    }
};

}  // namespace Orvane
