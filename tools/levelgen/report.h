#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/source.h"

namespace levelgen {

// docs/levels_report.md: a line per level (nails, colours, depth, win rates, difficulty).
std::string ReportText(const std::vector<Source>& levels);

// The difficulty curve of the normal levels as a PNG (bytes).
std::string CurvePng(const std::vector<Source>& levels, int width = 1200, int height = 400);

}  // namespace levelgen
