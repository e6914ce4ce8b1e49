#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/casual.h"
#include "tools/levelgen/source.h"

namespace levelgen {

// The casual player's win rates of each level, in the levels' order, over its certified seeds.
std::vector<CasualRates> CasualOf(const std::vector<Source>& levels);

// docs/levels_report.md: the curves by grade, then a line per level (nails, colours, depth, the
// solver's and the casual player's win rates, difficulty).
std::string ReportText(const std::vector<Source>& levels, const std::vector<CasualRates>& casual);

// The curves of the normal levels as a PNG (bytes): difficulty, the solver's win rate and the
// casual player's without props and with two.
std::string CurvePng(const std::vector<Source>& levels, const std::vector<CasualRates>& casual, int width = 1200,
                     int height = 400);

}  // namespace levelgen
