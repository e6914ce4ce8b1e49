/*
 * Plays whole levels on the Settled model with a player that looks no further than the next tap,
 * and averages the wins. All chance in a play comes from its seed, so the same level, deal, seed
 * and props give the same result.
 */
#include "tools/levelgen/casual.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/system/random.h"
#include "puzzle/model/settled.h"
#include "tools/levelgen/solve.h"

namespace levelgen {

using namespace Orvane::model;

bool CasualPlayout(const Level& level, const Deal& deal, std::uint64_t seed, int props) {
    Level withProps = level;
    withProps.spareSlots += props;
    eng::Random random(seed);
    Settled s(withProps, deal);
    std::vector<int> pool;
    while (s.State() == Outcome::Playing) {
        const auto taps = s.Tappable();
        // Still in play but with nothing to tap counts as a loss.
        if (taps.empty()) return false;
        pool.clear();
        // On a slip the pool stays empty, and the pick below then falls back to all taps.
        if (random.NextDouble() >= kCasualSlip) {
            for (const int n : taps)
                if (s.BoxFor(n) >= 0) pool.push_back(n);
            if (pool.empty()) {
                // the colour it sees most of among the nails it can take
                std::map<int, int> seen;
                int most = 0;
                // Colours 2, 5, 2 give a `most` of 2, so the pool gets both nails of colour 2.
                for (const int n : taps) most = std::max(most, ++seen[s.ColorOf(n)]);
                for (const int n : taps)
                    if (seen[s.ColorOf(n)] == most) pool.push_back(n);
            }
        }
        const auto& from = pool.empty() ? taps : pool;
        s.Tap(from[static_cast<std::size_t>(random.Range(0, static_cast<int>(from.size())))]);
    }
    return s.State() == Outcome::Won;
}

CasualRates CasualWinRates(const Level& level, int seeds) {
    int won[3] = {0, 0, 0};
    for (int k = 0; k < seeds; ++k) {
        const Deal deal = DealColours(level, ColourSeed(level.id, k));
        for (int r = 0; r < kCasualRuns; ++r) {
            const std::uint64_t seed = ColourSeed(level.id, k) * 104729ull + static_cast<std::uint64_t>(r);
            // All three prop counts share deal and seed, so only the spare slots differ.
            for (int props = 0; props < 3; ++props) won[props] += CasualPlayout(level, deal, seed, props);
        }
    }
    // Without seeds the rates are 0 instead of a division by zero.
    const double plays = seeds > 0 ? static_cast<double>(seeds * kCasualRuns) : 1.0;
    return {won[0] / plays, won[1] / plays, won[2] / plays};
}

}  // namespace levelgen
