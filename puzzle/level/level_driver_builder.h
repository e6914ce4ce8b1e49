#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class GameObject;
}

namespace Orvane {

class LevelManager;

// The driver's object tree: turning node, four box positions, a spare row of
// seven slot places, the hidden-row place, the hammer effect and a camera
// looking at the model along +z. Tests, tools and benchmarks build the same one.
LevelManager* BuildLevelDriver(eng::GameObject* parent = nullptr);

// A small hand-made level, one mechanic each, in the level-model contract:
// items named after their rows, a holder "Dingzi01", "Dingzi01 (1)", ... per
// nail on the item's front face, the nail on layer 9 with a "Head" point in
// front of the face, ropes as children of the root.
struct FixtureNail {
    glm::vec2 at{0.0f};
    int color = 1;  // palette position
    int shape = 1;  // 1 common, 2 star
    int ice = 0;
};
struct FixtureItem {
    int id = 0;
    int layer = 0;
    glm::vec2 pos{0.0f};
    glm::vec2 size{1.6f, 0.8f};
    bool hinge = true;
    std::vector<int> previous;  // empty: none
    std::vector<FixtureNail> nails;
    int cubeGroup = -1;  // a cube colour group drawn at every play (with the level's random colours)
};
struct FixtureLevel {
    int id = 1;
    std::string name;
    std::vector<int> matchIndexs;
    std::vector<int> matchColors;
    std::vector<int> matchColorsRd;
    std::vector<int> boxWeights{10, 6, 2, 4};
    int isUseweight = 0;
    std::string infoScale = "x|1";
    std::vector<FixtureItem> items;
    std::vector<std::vector<std::pair<int, int>>> ropes;  // [item id, nail index]
    int randomColor = 0;
    // more the model carries (pushes, a level-end stage), added once it is built
    std::function<void(eng::GameObject& model)> dress;
};

// The dozen fixture levels, ids 1 to 12.
const std::vector<FixtureLevel>& FixtureLevels();

// Installs the rows of these levels in the config tables and a model source that
// builds their models; keep the answer alive while they are played.
std::shared_ptr<void> InstallFixtureLevels(const std::vector<FixtureLevel>& levels);

// Builds the model of one level under nothing (the driver re-parents it).
eng::GameObject* BuildFixtureModel(const FixtureLevel& level);

}  // namespace Orvane
