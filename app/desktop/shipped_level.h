#pragma once

#include <functional>

// The desktop window's --level: the game started as usual, but on the given shipped level
// in place of the player's, so anyone can look at any level in one command.
namespace desktop {

// True when the level table holds a row with this id (the tables must be loaded).
bool IsShippedLevel(int id);

// Before start-up's first page: once the tables are in, the player's level becomes `id`
// and that level starts, also for a player whose game would start in the lobby; `missing`
// runs instead when no row has that id. Call after InstallGame.
void StartOnShippedLevel(int id, std::function<void()> missing);

// The desktop window's --player-level: the game started with the records of a player at
// `level` (past the home-building unlock level start-up ends in the lobby). Call before
// StartGame, with a fresh data folder.
void StartAsPlayerAt(int level);

}  // namespace desktop
