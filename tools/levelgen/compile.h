#pragma once

// Sources to the level models (templates) and the rows of the level tables.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/source.h"

namespace levelgen {

// The level model's template text.
std::string CompileTemplate(const Source& source);

// The level's row (its table's field order) and its item rows.
nlohmann::ordered_json LevelRow(const Source& source);
std::vector<nlohmann::ordered_json> ItemRows(const Source& source);

// A table file: one object with one member holding the rows, a row per line.
std::string TableText(const std::string& member, const std::vector<nlohmann::ordered_json>& rows);

// Writes every template and the four tables under `root` (the checkout); false with a reason.
bool CompileAll(const std::string& root, const std::vector<Source>& levels, std::string* error);

}  // namespace levelgen
