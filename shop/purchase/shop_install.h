#pragma once

#include <memory>

namespace Orvane {

struct ShopQueries;

// The lobby's questions to the shop; the starter and upgrade offers stay closed unless
// `offerPages` says their pages are registered.
std::shared_ptr<ShopQueries> MakeShopQueries(bool offerPages);

// Plugs the shop into start-up and the lobby: the reward pages' classes, the shop's Init and
// the answers to the lobby's shop questions. Call after InstallLobby.
void InstallShop();

}  // namespace Orvane
