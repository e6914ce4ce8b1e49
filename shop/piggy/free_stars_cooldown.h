#pragma once

#include <cstdint>

namespace Orvane {

// The free-stars page's cool-downs: each choice waits five minutes after it paid out.
namespace free_stars {

inline constexpr std::int64_t kCooldownSeconds = 300;

// Clears a cool-down that has ended, or one whose end lies more than a cool-down away
// (written while the clock ran ahead); answers whether it cleared it.
bool Settle(std::int64_t& stamp, std::int64_t now);
// Seconds left, 0 when none runs.
std::int64_t Remaining(std::int64_t stamp, std::int64_t now);

}  // namespace free_stars
}  // namespace Orvane
