#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace eng {

// A small, fast generator (xoshiro256**) whose sequence depends only on its
// seed, on every machine and compiler, so a seeded run repeats exactly.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t NextU64();
    // minInclusive .. maxExclusive - 1, uniform; minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    std::int64_t Range64(std::int64_t minInclusive, std::int64_t maxExclusive);
    // min .. max with both ends reachable; the bounds may come in either order.
    float Range(float min, float max);
    // 0 .. 1, both ends included.
    float Value();
    // 0 up to but not including 1.
    double NextDouble();

    // Fisher-Yates: every order equally likely.
    template <class T>
    void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(Below(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint64_t Below(std::uint64_t bound);  // uniform in [0, bound)
    std::uint64_t state_[4];
};

// The process-wide generator. Unless seeded it starts from the clock (or from
// GAME_RANDOM_SEED when set, so an operator can replay a run).
namespace random {
Random& Shared();
void Seed(std::uint64_t seed);
// A seed for a new generator, drawn from the shared one: seeded runs stay repeatable.
std::uint64_t NewSeed();
}  // namespace random

}  // namespace eng
