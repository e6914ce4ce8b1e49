#pragma once

#include <memory>
#include <vector>

namespace Orvane {
class LevelManager;
class LevelAutoPlayer;
}  // namespace Orvane

// A level in play without the rest of the game: the driver, one of the fixture levels or
// the level that shows every look at once, and an autoplayer for the taps. The desktop
// window's --fixture option and the level screenshot tests share it.
namespace desktop {

// Ice, a chain, a locked plate, a star slot and four colours on one board.
inline constexpr int kEveryLookLevel = 100;

struct LevelScene {
    Orvane::LevelManager* driver = nullptr;
    Orvane::LevelAutoPlayer* player = nullptr;
    std::shared_ptr<void> installed;  // keeps the levels' rows and models alive
};

// Registers what the scene draws with, installs the levels and starts `level` (a fixture
// id or kEveryLookLevel); the taps (nail indexes, items in model order) are played once
// nothing moves. Null driver when the level is unknown.
LevelScene StartLevelScene(int level, std::vector<int> taps);

}  // namespace desktop
