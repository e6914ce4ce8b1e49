#pragma once

#include <cstdint>
#include <string>

// How the shop reads the numbers of a store purchase record.
namespace Orvane::PurchaseNumbers {

// Units bought: a record without a quantity, or with 0 or less, is one unit.
int Units(int quantity);
// `amount` per unit times `units`, held to the int range instead of wrapping. Logs a
// purchase of more than 99 units, which no pack sells.
int Times(int amount, int units);
// A purchase time above 10,000,000,000 is milliseconds; the shop counts seconds.
std::int64_t Seconds(std::int64_t purchaseTime);
// The first end after `now` of a subscription bought at `buyDay` that renews every `life`
// seconds (one period while that is still ahead); 0 for a length that is not positive.
std::int64_t RenewedEnd(std::int64_t buyDay, std::int64_t life, std::int64_t now);

}  // namespace Orvane::PurchaseNumbers
