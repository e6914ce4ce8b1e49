/*
 * Plain arithmetic on the quantity, amount and time of a purchase, with no state kept; the one
 * side effect is the warning Times logs.
 */
#include "shop/purchase/purchase_numbers.h"

#include <limits>

#include <fmt/format.h>

#include "framework/core/quenra_logger.h"

namespace Orvane::PurchaseNumbers {

int Units(int quantity) { return quantity < 1 ? 1 : quantity; }

int Times(int amount, int units) {
    if (units > 99) Quenra::Utils::QuenraLogger::LogWarning(fmt::format("purchase of {0} units", units));
    // Widened before multiplying: the product of two ints fits 64 bits, so the checks below see
    // the true value.
    const std::int64_t product = static_cast<std::int64_t>(amount) * units;
    if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

std::int64_t Seconds(std::int64_t purchaseTime) {
    constexpr std::int64_t kLatestSeconds = 10000000000;
    return purchaseTime > kLatestSeconds ? purchaseTime / 1000 : purchaseTime;
}

std::int64_t RenewedEnd(std::int64_t buyDay, std::int64_t life, std::int64_t now) {
    if (life <= 0) return 0;
    // Also catches a `now` before `buyDay`, so the division below works on a positive span.
    if (now < buyDay + life) return buyDay + life;
    // Full periods passed, plus one: bought at 1000 with life 100, `now` 1200 gives 2 + 1 periods
    // and the end 1300.
    return buyDay + ((now - buyDay) / life + 1) * life;
}

}  // namespace Orvane::PurchaseNumbers
