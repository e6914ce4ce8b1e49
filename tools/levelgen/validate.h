#pragma once

// The rules every level keeps (docs/levels.md, "Invariants"); each problem is one line.

#include <string>
#include <vector>

#include "tools/levelgen/source.h"

namespace levelgen {

std::vector<std::string> ValidateLevel(const Source& level);

// The whole set: ids 1..N per kind, names and item ids unique, the tutorial targets, and
// every level by itself.
std::vector<std::string> ValidateSet(const std::vector<Source>& levels);

}  // namespace levelgen
