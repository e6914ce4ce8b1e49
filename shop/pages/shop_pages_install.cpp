#include "shop/pages/shop_pages_install.h"

#include <memory>

#include "puzzle/state/puzzle_ports.h"
#include "shop/pages/gift_bottom_strip.h"
#include "shop/pages/shop_pages_registration.h"

namespace Orvane {

void InstallShopPages() {
    RegisterShopPageComponents();
    PuzzlePorts::Install<GiftBottomStrip>(std::make_shared<LiveGiftBottomStrip>());
}

}  // namespace Orvane
