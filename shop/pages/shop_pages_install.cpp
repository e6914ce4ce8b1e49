#include "shop/pages/shop_pages_install.h"

#include "shop/pages/shop_pages_registration.h"

namespace Orvane {

void InstallShopPages() { RegisterShopPageComponents(); }

}  // namespace Orvane
