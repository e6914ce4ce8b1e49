#pragma once

#include <cstdint>

// The wall clock: UTC time since the Unix epoch. Tests put a fake in its place
// and move it by hand, so nothing waits on real time.
namespace eng::clock {

std::int64_t UtcMicroseconds();
// Whole milliseconds and seconds, rounded down.
std::int64_t UtcMilliseconds();
std::int64_t UtcSeconds();
// Seconds with the fraction, for callers that round for themselves.
double UtcSecondsExact();

// From now on the clock reads `microseconds` until moved or cleared.
void SetFake(std::int64_t microseconds);
void SetFakeSeconds(double seconds);
// Moves a fake clock; starts one at the real time when none is set.
void AdvanceFake(std::int64_t microseconds);
void AdvanceFakeSeconds(double seconds);
void ClearFake();
bool IsFake();

}  // namespace eng::clock
