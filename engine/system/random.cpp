#include "engine/system/random.h"

#include <cstdlib>
#include <optional>
#include <random>

#include "engine/core/number.h"
#include "engine/core/lazy.h"
#include "engine/system/clock.h"

namespace eng {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed) {
    for (auto& word : state_) word = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // a bound of 0 is the whole 2^64 range wrapped: every value is in it
    if (bound == 0) return NextU64();
    // rejection keeps every value equally likely whatever the bound
    const std::uint64_t limit = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t x = NextU64();
        if (x >= limit) return x % bound;
    }
}

int Random::Range(int minInclusive, int maxExclusive) {
    return static_cast<int>(Range64(minInclusive, maxExclusive));
}

std::int64_t Random::Range64(std::int64_t minInclusive, std::int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(minInclusive);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(minInclusive) + Below(span));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so 1 itself comes out too
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    const float t = Value();
    return t == 1.0f ? max : min + (max - min) * t;
}

double Random::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

namespace random {

namespace {
std::optional<Random>& SharedSlot() {
    static Lazy<std::optional<Random>> shared;
    return shared.Get();
}

void Install(std::uint64_t seed) {
    auto& slot = SharedSlot();
    slot.emplace(seed);
}
}  // namespace

Random& Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        std::uint64_t seed = static_cast<std::uint64_t>(clock::UtcMicroseconds()) ^ std::random_device{}();
        if (const char* text = std::getenv("GAME_RANDOM_SEED")) {
            if (const auto value = number::ParseInt64(text)) seed = static_cast<std::uint64_t>(*value);
        }
        Install(seed);
    }
    return *slot;
}

void Seed(std::uint64_t seed) { Install(seed); }

std::uint64_t NewSeed() { return Shared().NextU64(); }

}  // namespace random

}  // namespace eng
