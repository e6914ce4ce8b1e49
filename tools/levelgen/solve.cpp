/*
 * Searches a level's colour deals for winning tap sequences and turns the results into a
 * certificate. For each seed, Certify deals the colours, has Solve run a depth-first search from
 * the starting state, then plays the same deal four times with a random player that has no
 * look-ahead. A winning line is played again from the start to measure its use of the spare row.
 * Replay checks a stored line under the same sure-picks rule as the search.
 */
#include "tools/levelgen/solve.h"

#include <algorithm>
#include <unordered_set>

#include "engine/system/random.h"
#include "puzzle/model/settled.h"

namespace levelgen {

using namespace Orvane::model;

namespace {

struct Search {
    const Level* level = nullptr;
    long budget = 0;
    long nodes = 0;
    bool out = false;
    std::unordered_set<std::uint64_t> seen;
    std::vector<int> line;

    // Taps in a useful order: those completing a box, then into a box, then to the spare row.
    std::vector<int> Order(const Settled& s) const {
        // Scores are stored negated so that an ascending sort puts the best first: a box holding
        // two gives -120, an empty one -100, the spare row 0. The sort is stable, so ties keep
        // Tappable's order.
        std::vector<std::pair<int, int>> scored;
        for (const int n : s.Tappable()) {
            const int box = s.BoxFor(n);
            int score = 0;
            if (box >= 0) score = 100 + 10 * s.Boxes()[static_cast<std::size_t>(box)].Count();
            scored.emplace_back(-score, n);
        }
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> out;
        for (const auto& [score, n] : scored) out.push_back(n);
        return out;
    }

    // On success the line is left holding the whole winning path; on failure each level pops its
    // own tap, so the caller gets its line back unchanged.
    bool Run(const Settled& s) {
        if (s.State() == Outcome::Won) return true;
        if (s.State() == Outcome::Lost) return false;
        // Won and lost states return before this and cost nothing, while a repeated state still
        // counts. When the budget runs out, nodes ends at budget + 1.
        if (++nodes > budget) {
            out = true;
            return false;
        }
        // Different tap orders can reach the same state, and one already entered needs no second
        // search.
        if (!seen.insert(s.Hash()).second) return false;
        for (const int n : Order(s)) {
            Settled next = s;
            next.Tap(n);
            line.push_back(n);
            if (Run(next)) return true;
            line.pop_back();
            // Unwinds the whole search, since a spent budget would fail every sibling too.
            if (out) return false;
        }
        return false;
    }
};

}  // namespace

// A result with neither won nor budgetOut means the search ran out of lines to try.
SolveResult Solve(const Level& level, const Deal& deal, long budget) {
    Search search;
    search.level = &level;
    search.budget = budget;
    SolveResult r;
    // a certified line is played in the driver, which picks weighted boxes while plates swing
    Settled start(level, deal);
    start.SetSurePicksOnly(true);
    r.won = search.Run(start);
    r.budgetOut = search.out;
    r.nodes = search.nodes;
    if (r.won) {
        r.taps = search.line;
        Settled s(level, deal);
        for (const int n : r.taps) {
            // Asked before the tap, which changes the boxes.
            const bool toSpare = s.BoxFor(n) < 0;
            s.Tap(n);
            r.forcedSpare += toSpare;
            r.sparePeak = std::max(r.sparePeak, s.SpareCount());
        }
    }
    return r;
}

// Fails at the first refused tap, and also when the taps run out before the win.
bool Replay(const Level& level, const Deal& deal, const std::vector<int>& taps) {
    Settled s(level, deal);
    s.SetSurePicksOnly(true);
    for (const int n : taps)
        if (!s.Tap(n)) return false;
    return s.State() == Outcome::Won;
}

bool GreedyPlayout(const Level& level, const Deal& deal, std::uint64_t seed) {
    eng::Random random(seed);
    Settled s(level, deal);
    while (s.State() == Outcome::Playing) {
        const auto taps = s.Tappable();
        // Still playing with nothing to tap counts as a loss.
        if (taps.empty()) return false;
        std::vector<int> boxed;
        for (const int n : taps)
            if (s.BoxFor(n) >= 0) boxed.push_back(n);
        const auto& pool = boxed.empty() ? taps : boxed;
        s.Tap(pool[static_cast<std::size_t>(random.Range(0, static_cast<int>(pool.size())))]);
    }
    return s.State() == Outcome::Won;
}

// Level 425 with k 38 gives 425038; seeds stay distinct between levels while k is below 1000.
unsigned long long ColourSeed(int levelId, int k) {
    return static_cast<unsigned long long>(levelId) * 1000ull + static_cast<unsigned long long>(k);
}

Certificate Certify(const Level& level, int seeds, long budget) {
    Certificate c;
    c.seeds = seeds;
    int greedy = 0, greedyRuns = 0;
    double peakSum = 0;
    const int nails = static_cast<int>(level.nails.size());
    for (int k = 0; k < seeds; ++k) {
        const Deal deal = DealColours(level, ColourSeed(level.id, k));
        const SolveResult r = Solve(level, deal, budget);
        c.nodes += r.nodes;
        if (r.won) {
            ++c.wins;
            c.spare_peak = std::max(c.spare_peak, r.sparePeak);
            c.forced_spare += r.forcedSpare;
            c.depth = std::max(c.depth, static_cast<int>(r.taps.size()));
            peakSum += r.sparePeak;
            c.taps.push_back(EncodeTaps(r.taps, nails));
        } else {
            // An empty entry keeps the index into taps equal to the seed number.
            c.taps.emplace_back();
        }
        for (int g = 0; g < 4; ++g, ++greedyRuns)
            greedy += GreedyPlayout(level, deal, ColourSeed(level.id, k) * 7919ull + static_cast<unsigned long long>(g));
    }
    c.rate = seeds ? static_cast<double>(c.wins) / seeds : 0;
    c.greedy_rate = greedyRuns ? static_cast<double>(greedy) / greedyRuns : 0;
    const double peak = c.wins ? peakSum / c.wins / level.spareSlots : 1.0;
    // With greedy rate 0.25, solver rate 0.9 and half the spare slots filled at the mean peak:
    // 0.45 + 0.03 + 0.05 = 0.53. Without any wins the peak counts as full.
    c.difficulty = 0.6 * (1.0 - c.greedy_rate) + 0.3 * (1.0 - c.rate) + 0.1 * std::min(1.0, peak);
    return c;
}

}  // namespace levelgen
