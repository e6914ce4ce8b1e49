#pragma once

namespace Orvane {

// The recharge rebate: its start-up, the lobby's button and pop-up steps and its page.
void InstallRechargeRebate();
// The page class, for the page manager and the templates.
void RegisterRebateComponents();

}  // namespace Orvane
