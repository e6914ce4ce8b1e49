#pragma once

namespace GameConfig {

// Points the home-building table at the home-building save record, so the time-limited
// homes follow the order in which the player unlocked them. Start-up installs it once,
// before home building first asks the table.
void InstallHomeBuildSaveLink();

}  // namespace GameConfig
