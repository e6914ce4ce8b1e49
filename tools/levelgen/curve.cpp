/*
 * Turns a level's kind, id and grade into the rates it should reach, and sums how far measured
 * rates miss them.
 */
#include "tools/levelgen/curve.h"

#include <algorithm>

namespace levelgen {

CurveTarget TargetFor(const Source& s) {
    CurveTarget t;
    const int grade = s.row.difficult;
    t.solverFloor = grade == 3 ? 0.4 : grade == 2 ? 0.6 : (s.kind == "normal" && s.id < 60 ? 1.0 : 0.85);
    if (grade >= 2 && (s.kind != "normal" || s.id >= kFeltFromLevel)) {
        t.casualCap = grade == 3 ? 0.3 : 0.4;
        t.casualWithTwo = 0.5;
    }
    return t;
}

double Shortfall(const CurveTarget& t, double solverRate, const CasualRates& casual) {
    // Each miss is clamped at zero, so a surplus in one rate cannot hide a shortage in another.
    return std::max(0.0, t.solverFloor - solverRate) + std::max(0.0, casual.noProps - t.casualCap) +
           std::max(0.0, t.casualWithTwo - casual.twoProps);
}

}  // namespace levelgen
