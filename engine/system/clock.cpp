/*
 * Serves wall-clock and monotonic time in microseconds, from the system clocks or from a settable
 * fake. One flag switches both readings at once, and the coarser wall-clock units derive from the
 * microsecond one. Setting the fake moves its wall time alone; advancing it moves both.
 */
#include "engine/system/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/core/teardown.h"

namespace eng::clock {

namespace {

// read from worker threads too (request time stamps), so kept atomic
std::atomic<bool> fakeOn{false};
std::atomic<std::int64_t> fakeMicros{0};
std::atomic<std::int64_t> fakeMonotonicMicros{0};
bool resetRegistered = false;

void RegisterReset() {
    if (resetRegistered) return;
    resetRegistered = true;
    // Clearing the flag here lets the next SetFake after a teardown register a reset again.
    teardown::Register([] {
        fakeOn = false;
        fakeMicros = 0;
        fakeMonotonicMicros = 0;
        resetRegistered = false;
    });
}

std::int64_t RealMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t RealMonotonicMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Rounds down for a positive b: -1 / 1000 truncates to 0 with remainder -1, so the result is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

std::int64_t UtcMicroseconds() { return fakeOn ? fakeMicros.load() : RealMicros(); }
std::int64_t UtcMilliseconds() { return FloorDiv(UtcMicroseconds(), 1000); }
std::int64_t UtcSeconds() { return FloorDiv(UtcMicroseconds(), 1000000); }
double UtcSecondsExact() { return static_cast<double>(UtcMicroseconds()) / 1e6; }

std::int64_t MonotonicMicroseconds() { return fakeOn ? fakeMonotonicMicros.load() : RealMonotonicMicros(); }

void SetFake(std::int64_t microseconds) {
    RegisterReset();
    // Stored before the flag goes up, so a thread that sees the fake on doesn't read the earlier
    // value.
    fakeMicros = microseconds;
    fakeOn = true;
}

void SetFakeSeconds(double seconds) { SetFake(static_cast<std::int64_t>(std::llround(seconds * 1e6))); }

void AdvanceFake(std::int64_t microseconds) {
    // With no fake running, the wall time starts from the real one.
    if (!fakeOn) SetFake(RealMicros());
    fakeMicros += microseconds;
    if (microseconds > 0) fakeMonotonicMicros += microseconds;  // time never runs back
}

void AdvanceFakeSeconds(double seconds) { AdvanceFake(static_cast<std::int64_t>(std::llround(seconds * 1e6))); }

// The fake monotonic count stays, so a later fake resumes from it.
void ClearFake() { fakeOn = false; }
bool IsFake() { return fakeOn; }

}  // namespace eng::clock
