#pragma once

#include <cstdint>

// The wall clock: UTC time since the Unix epoch, which the player may set at will; and
// a monotonic clock that only runs forward, for measuring how much time has passed.
// Tests put fakes in their place and move them by hand, so nothing waits on real time.
namespace eng::clock {

std::int64_t UtcMicroseconds();
// Whole milliseconds and seconds, rounded down.
std::int64_t UtcMilliseconds();
std::int64_t UtcSeconds();
// Seconds with the fraction, for callers that round for themselves.
double UtcSecondsExact();

// Microseconds from an arbitrary origin; never goes back, whatever the wall clock does.
std::int64_t MonotonicMicroseconds();

// From now on the wall clock reads `microseconds` until moved or cleared. This is
// setting the device clock, not time passing: the fake monotonic clock stays put.
void SetFake(std::int64_t microseconds);
void SetFakeSeconds(double seconds);
// Time passing: moves the fake wall clock and the fake monotonic clock alike; starts
// the fakes (the wall one at the real time) when none is set. A negative step moves
// the wall clock alone, as setting it back would.
void AdvanceFake(std::int64_t microseconds);
void AdvanceFakeSeconds(double seconds);
// Both clocks real again.
void ClearFake();
bool IsFake();

}  // namespace eng::clock
