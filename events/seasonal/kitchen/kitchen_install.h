#pragma once

namespace Orvane {

// The sweet kitchen: its start-up, the lobby's button and its theme pages.
void InstallSweetKitchen();
// The page classes, for the page manager and the templates.
void RegisterKitchenComponents();

}  // namespace Orvane
