#pragma once

// Depth-first search over the settled model, with a table of positions already seen and a
// node budget (running out counts as a loss), and the certificate over many colour seeds.

#include <cstdint>
#include <vector>

#include "puzzle/model/level.h"
#include "tools/levelgen/source.h"

namespace levelgen {

inline constexpr int kCertifySeeds = 64;
inline constexpr long kNodeBudget = 20000;

struct SolveResult {
    bool won = false;
    bool budgetOut = false;
    std::vector<int> taps;
    long nodes = 0;
    int sparePeak = 0;
    int forcedSpare = 0;  // taps of the winning line that went to the spare row
};

// A winning line whose weighted picks hold wherever the swinging plates are (`SetSurePicksOnly`).
SolveResult Solve(const Orvane::model::Level& level, const Orvane::model::Deal& deal, long budget = kNodeBudget);

// Plays the taps, weighted picks held to be sure as the solver holds them; true when they win.
bool Replay(const Orvane::model::Level& level, const Orvane::model::Deal& deal, const std::vector<int>& taps);

// A player who takes a random nail that goes into a box when there is one, else any nail.
bool GreedyPlayout(const Orvane::model::Level& level, const Orvane::model::Deal& deal, std::uint64_t seed);

// The colour seed of seed number `k` of a level: the generator is seeded with it before the deal.
unsigned long long ColourSeed(int levelId, int k);

Certificate Certify(const Orvane::model::Level& level, int seeds = kCertifySeeds, long budget = kNodeBudget);

}  // namespace levelgen
