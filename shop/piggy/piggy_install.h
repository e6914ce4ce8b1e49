#pragma once

namespace Orvane {

// Plugs the piggy bank into start-up, the shop's completions of its two rows, the lobby's
// piggy button and pop-up steps, the win page's piggy bar and the game page's gift box.
// Call after InstallShop.
void InstallPiggyBank();

}  // namespace Orvane
