#pragma once

namespace GameConfig {

// Gives the reward-box sprites their names: rows of the reward-box table once it is
// loaded. Idempotent; ConfigData::Step1 calls it.
void InstallAwardBoxes();

}  // namespace GameConfig
