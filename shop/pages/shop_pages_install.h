#pragma once

namespace Orvane {

// Plugs the shop's pages into the game: their component classes and the level pages' gift
// strip. Call after InstallShop.
void InstallShopPages();

}  // namespace Orvane
