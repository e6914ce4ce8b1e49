#pragma once

// The difficulty curve an attempt is kept by. The solver's rate (a perfect player) says whether
// a level can be won; the casual player's rates say how hard it feels. Light levels need only
// be winnable; hard and very hard ones (past the first lessons) are lost by a casual player
// more often than not without props, and mostly won with two add-slot props.

#include "tools/levelgen/casual.h"
#include "tools/levelgen/source.h"

namespace levelgen {

struct CurveTarget {
    double solverFloor = 0;   // least no-prop solver win rate
    double casualCap = 1;     // most no-prop casual win rate
    double casualWithTwo = 0; // least casual win rate with two props
};

inline constexpr int kFeltFromLevel = 30;  // normal levels before it teach and are not pressed

CurveTarget TargetFor(const Source& source);

// How far the attempt falls short of its target (0: it fits); the generator keeps the least.
double Shortfall(const CurveTarget& target, double solverRate, const CasualRates& casual);

}  // namespace levelgen
