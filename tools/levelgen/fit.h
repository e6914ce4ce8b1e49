#pragma once

// How large a level model may be drawn: the level camera shows the model between the spare
// row and the prop bar, and on a 9:16 phone that band holds a model of at most this radius
// about its turning axis and this height (model units times the level's scale), with a few
// pixels to spare, whichever way it is turned. Taller phones see the same width and more height.

#include "tools/levelgen/source.h"

namespace levelgen {

inline constexpr double kMaxDrawnRadius = 4.2;
inline constexpr double kMaxDrawnHeight = 6.2;

// The largest scale, at most `wanted`, at which the model stays in the band, rounded down to
// a hundredth.
double FitScale(const Source& source, double wanted);

// The row with its scale fitted and each layer's zoom shrunk by the same factor.
SrcRow FittedRow(const Source& source);

}  // namespace levelgen
