#pragma once

namespace Orvane {

// The unlimited supply: its start-up, the lobby's button and pop-up step, the shop's
// completion of its paid steps and its page.
void InstallUnlimitSupply();
// The page class, for the page manager and the templates.
void RegisterSupplyComponents();

}  // namespace Orvane
