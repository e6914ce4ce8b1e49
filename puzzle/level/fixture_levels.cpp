#include "puzzle/level/level_driver_builder.h"

namespace Orvane {

namespace {

// A plate 2.4 wide with three nails 0.8 apart, all of one palette position.
FixtureItem Bar(int id, glm::vec2 pos, int color, int layer = 0) {
    FixtureItem item;
    item.id = id;
    item.layer = layer;
    item.pos = pos;
    item.size = {2.2f, 0.8f};
    item.nails = {{{-0.75f, 0.0f}, color}, {{0.0f, 0.0f}, color}, {{0.75f, 0.0f}, color}};
    return item;
}

std::vector<FixtureLevel> Make() {
    std::vector<FixtureLevel> levels;
    auto add = [&levels](std::string name) -> FixtureLevel& {
        FixtureLevel level;
        level.id = static_cast<int>(levels.size()) + 1;
        level.name = std::move(name);
        levels.push_back(std::move(level));
        return levels.back();
    };
    {  // 1: one plate, one box
        FixtureLevel& l = add("one box");
        l.matchColors = {1};
        l.matchIndexs = {1};
        l.items = {Bar(1, {0.0f, 0.0f}, 1)};
    }
    {  // 2: two colours on two plates
        FixtureLevel& l = add("two colours");
        l.matchColors = {1, 2};
        l.matchIndexs = {1, 2};
        l.items = {Bar(1, {0.0f, 1.0f}, 1), Bar(2, {0.0f, -1.0f}, 2)};
    }
    {  // 3: a plate one layer up covers the left nail of the plate below
        FixtureLevel& l = add("cover");
        l.matchColors = {1, 2};
        l.matchIndexs = {1, 2};
        FixtureItem low;
        low.id = 1;
        low.size = {5.0f, 0.8f};
        low.nails = {{{-2.0f, 0.0f}, 1}, {{0.0f, 0.0f}, 1}, {{2.0f, 0.0f}, 1}};
        FixtureItem high = Bar(2, {-2.0f, 0.0f}, 2, 1);
        high.size = {2.2f, 0.8f};
        high.nails = {{{-0.75f, 0.3f}, 2}, {{0.0f, 0.3f}, 2}, {{0.75f, 0.3f}, 2}};
        high.size = {2.2f, 1.4f};
        l.items = {low, high};
    }
    {  // 4: star slots
        FixtureLevel& l = add("star");
        l.matchColors = {1};
        l.matchIndexs = {1};
        FixtureItem item = Bar(1, {0.0f, 0.0f}, 1);
        item.nails[1].shape = 2;
        l.items = {item};
    }
    {  // 5: three colours for two open positions: the spare row fills
        FixtureLevel& l = add("spare");
        l.matchColors = {1, 2, 3};
        l.matchIndexs = {1, 2, 3};
        l.items = {Bar(1, {0.0f, 1.5f}, 1), Bar(2, {0.0f, 0.0f}, 2), Bar(3, {0.0f, -1.5f}, 3)};
    }
    {  // 6: ice that thaws as the plate's other nails leave
        FixtureLevel& l = add("ice");
        l.matchColors = {1};
        l.matchIndexs = {1};
        FixtureItem item = Bar(1, {0.0f, 0.0f}, 1);
        item.nails[2].ice = 2;
        l.items = {item};
    }
    {  // 7: a chain ties a nail of each plate
        FixtureLevel& l = add("chain");
        l.matchColors = {1, 2};
        l.matchIndexs = {1, 2};
        l.items = {Bar(1, {0.0f, 1.0f}, 1), Bar(2, {0.0f, -1.0f}, 2)};
        l.ropes = {{{1, 2}, {2, 2}}};
    }
    {  // 8: the lower plate waits for the upper one to fall
        FixtureLevel& l = add("lock");
        l.matchColors = {1, 2};
        l.matchIndexs = {1, 2};
        l.items = {Bar(1, {0.0f, 1.0f}, 1), Bar(2, {0.0f, -1.0f}, 2)};
        l.items[1].previous = {1};
    }
    {  // 9: the model zooms once the front layer has fallen
        FixtureLevel& l = add("layers");
        l.matchColors = {1, 2};
        l.matchIndexs = {1, 2};
        l.infoScale = "x|1|0.8-9001";  // item row ids are level * 1000 + item
        l.items = {Bar(1, {0.0f, 1.0f}, 1), Bar(2, {0.0f, -1.0f}, 2)};
    }
    {  // 10: colour weighting picks the next box
        FixtureLevel& l = add("weighting");
        l.matchColors = {1, 2, 3};
        l.matchIndexs = {1, 2, 3};
        l.isUseweight = 1;
        l.boxWeights = {10, 20, 5, 100};
        l.items = {Bar(1, {0.0f, 1.5f}, 1), Bar(2, {0.0f, 0.0f}, 2), Bar(3, {0.0f, -1.5f}, 3)};
    }
    {  // 11: every colour drawn at random from the box list
        FixtureLevel& l = add("all random");
        l.matchColorsRd = {4, 6};
        l.items = {Bar(1, {0.0f, 1.0f}, 0), Bar(2, {0.0f, -1.0f}, 0)};
    }
    {  // 12: a plate without a hinge stays put on its last nail
        FixtureLevel& l = add("no hinge");
        l.matchColors = {1};
        l.matchIndexs = {1};
        l.items = {Bar(1, {0.0f, 0.0f}, 1)};
        l.items[0].hinge = false;
    }
    return levels;
}

}  // namespace

const std::vector<FixtureLevel>& FixtureLevels() {
    static const std::vector<FixtureLevel> levels = Make();
    return levels;
}

}  // namespace Orvane
