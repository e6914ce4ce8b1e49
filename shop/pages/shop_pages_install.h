#pragma once

namespace Orvane {

// Plugs the shop's pages into the game: their component classes. Call after InstallShop.
void InstallShopPages();

}  // namespace Orvane
