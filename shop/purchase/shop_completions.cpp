/*
 * Keeps one process-wide list of shop id ranges, each with its completion handler and an optional
 * readiness check. Register lets in only ranges that do not overlap, so the first match Find
 * returns is the only one. Complete and IsReady look the row up by id and run the callback under a
 * guard; a row outside the ranges has nothing to run and counts as ready.
 */
#include "shop/purchase/shop_completions.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "framework/core/quenra_logger.h"

namespace Orvane {
namespace {

struct Range {
    int first;
    int last;
    ShopCompletions::Handler handler;
    ShopCompletions::Ready ready;
};

std::vector<Range>& Ranges() {
    static eng::Lazy<std::vector<Range>> ranges;
    return ranges.Get();
}

// The pointer goes into the vector, which a later Register may reallocate, so callers copy the
// callback out before running it.
const Range* Find(int shopId) {
    for (const Range& range : Ranges())
        if (shopId >= range.first && shopId <= range.last) return &range;
    return nullptr;
}

}  // namespace

bool ShopCompletions::Register(int firstId, int lastId, Handler handler, Ready ready) {
    using Quenra::Utils::QuenraLogger;
    // An empty handler is refused here so that Complete can call it untested; an empty `ready` is
    // allowed and IsReady tests for it.
    if (firstId > lastId || !handler) {
        QuenraLogger::LogError("ShopCompletions", fmt::format("refused the empty range {0} to {1}", firstId, lastId));
        return false;
    }
    for (const Range& range : Ranges()) {
        // Both ends are included, so ranges overlap when each starts no later than the other ends:
        // 10 to 20 and 20 to 30 share 20 and are refused.
        if (firstId <= range.last && range.first <= lastId) {
            QuenraLogger::LogError("ShopCompletions",
                                   fmt::format("refused {0} to {1}: {2} to {3} are completed already", firstId, lastId,
                                               range.first, range.last));
            return false;
        }
    }
    Ranges().push_back({firstId, lastId, std::move(handler), std::move(ready)});
    return true;
}

void ShopCompletions::Complete(const GameConfig::Game_ShopCfg& row, const std::string& token) {
    const Range* range = Find(row.id);
    if (range == nullptr) return;
    // copied: a handler may register another
    const Handler handler = range->handler;
    eng::Guarded([&] { return fmt::format("completion of shop row {0}", row.id); }, [&] { handler(row, token); });
}

bool ShopCompletions::Has(int shopId) { return Find(shopId) != nullptr; }

bool ShopCompletions::IsReady(const GameConfig::Game_ShopCfg& row, const std::string& token) {
    const Range* range = Find(row.id);
    if (range == nullptr || !range->ready) return true;
    const Ready ready = range->ready;
    // Stands if the check throws before it answers: the purchase then counts as ready.
    bool answer = true;
    eng::Guarded([&] { return fmt::format("readiness of shop row {0}", row.id); }, [&] { answer = ready(row, token); });
    return answer;
}

}  // namespace Orvane
