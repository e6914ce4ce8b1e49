#pragma once

namespace Orvane {

// Plugs the shop into start-up and the lobby: claims the shop's Init and answers the
// lobby's shop questions. Call after InstallLobby.
void InstallShop();

}  // namespace Orvane
