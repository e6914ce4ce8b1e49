#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/system/random.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {

// One weighted draw over prize rows (wheel or chest rows, which share their columns). The
// walk takes the first row whose running sum reaches the drawn number, so the first row has
// one chance more than its weight and the last one less: the tables were tuned that way.
// Null only for an empty list.
template <class Row>
const Row* DrawByRatio(const std::vector<const Row*>& candidates, eng::Random& random, std::string_view tag) {
    if (candidates.empty()) return nullptr;
    int total = 0;
    for (const Row* row : candidates) total += row->Ratio;
    const int drawn = total > 0 ? random.Range(0, total) : 0;
    Quenra::Utils::QuenraLogger::Log(tag, fmt::format("总：{0}  随机：{1}", total, drawn));
    int sum = 0;
    for (const Row* row : candidates) {
        sum += row->Ratio;
        Quenra::Utils::QuenraLogger::Log(tag, fmt::format("当前id：{0}  概率：{1}", row->id, sum));
        if (sum >= drawn) return row;
    }
    return candidates.back();  // only rows of negative weight get here
}

}  // namespace Orvane
