/*
 * Ties the two page classes to the string names under which the component registry knows them.
 */
#include "shop/piggy/piggy_registration.h"

#include "engine/scene/component_registry.h"
#include "shop/piggy/ui_deposit_page.h"
#include "shop/piggy/ui_get_coin_page.h"

namespace Orvane {

void RegisterPiggyComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::Register<UIDepositPage>("UIDepositPage");
    ComponentRegistry::Register<UIGetCoinPage>("UIGetCoinPage");
}

}  // namespace Orvane
