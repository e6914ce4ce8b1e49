#pragma once

// Levels from (recipe, seed): plates from a shape library on the faces of an archetype, nails
// placed by the geometry rules, then colours dealt along a removal order drawn from the cover
// graph, so that the order wins when the colours stay as built. The same recipe gives the same
// file, byte for byte.

#include <string>

#include "tools/levelgen/source.h"

namespace levelgen {

struct Recipe {
    std::string kind = "normal";
    int id = 1;
    int model = 1;
    std::string archetype = "board";  // board, box, prism, tower
    int seed = 1;
    int boxes = 2;
    int colours = 2;
    int layers = 1;
    double mix = 0;     // chance of leaving an item before its nails are all taken in the drawn order
    double stars = 0;   // share of star nails
    int locks = 0;
    int ice = 0;
    int chains = 0;
    bool allRandom = false;
    bool weight = false;
    int difficult = 1;
};

nlohmann::ordered_json RecipeJson(const Recipe& r);
Recipe RecipeFromJson(const nlohmann::ordered_json& j);

// The difficulty curve: the recipe of each level of each kind.
Recipe RecipeFor(const std::string& kind, int id);
int ModelFor(const std::string& kind, int id);

// Deterministic; the certificate is left empty. False when no attempt met the rules.
bool Generate(const Recipe& recipe, Source& out, std::string* error);

}  // namespace levelgen
