#pragma once

namespace Orvane {

// Plugs the shop into start-up and the lobby: the reward pages' classes, the shop's Init and
// the answers to the lobby's shop questions. Call after InstallLobby.
void InstallShop();

}  // namespace Orvane
