#pragma once

#include <algorithm>
#include <any>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/system/random.h"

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
        // the shared generator, so a seeded run shuffles the same way again
        eng::Random& random = eng::random::Shared();
        for (std::size_t k = work.size(); k >= 2; --k) {
            auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(k)));
            std::swap(work[k - 1], work[pick]);
        }
        auto from = work.begin();
        for (int i = 0; i < static_cast<int>(array.size()); ++i) {
            if (i != ignoreIndex) array[static_cast<std::size_t>(i)] = *from++;
        }
    }
};

}  // namespace Orvane
