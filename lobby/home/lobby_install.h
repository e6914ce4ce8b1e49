#pragma once

#include <any>

namespace Orvane {

// Plugs the lobby into start-up and the level flow: its component classes, the first page
// for a player past the home-building unlock level, and every way out of a level. Call
// after InstallPuzzlePlay, whose page opener it wraps.
void InstallLobby();

// What leaving a level or finishing start-up opens: the lobby past the home-building
// unlock level, else the player's level again, straight away.
void OpenLobbyOrLevel(const std::any& vo);

}  // namespace Orvane
