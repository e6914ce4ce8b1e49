#pragma once

// A casual player, the measure of how hard a level feels: no look-ahead at all. It taps a free
// nail that goes into a box when it sees one; otherwise a free nail of the colour it sees most of
// on the board; and now and then any free nail, without looking. Props are the add-slot prop:
// each one a spare slot more.

#include <cstdint>

#include "puzzle/model/level.h"

namespace levelgen {

inline constexpr double kCasualSlip = 0.1;  // share of taps made without looking
inline constexpr int kCasualRuns = 4;       // plays per colour seed

bool CasualPlayout(const Orvane::model::Level& level, const Orvane::model::Deal& deal, std::uint64_t seed, int props);

struct CasualRates {
    double noProps = 0, oneProp = 0, twoProps = 0;
};
// Over the first `seeds` colour seeds of the level, kCasualRuns plays each.
CasualRates CasualWinRates(const Orvane::model::Level& level, int seeds);

}  // namespace levelgen
