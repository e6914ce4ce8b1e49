/*
 * Decides whether one shop id may be offered. A missing config row refuses it outright, the pass
 * and festival ids then ask their own ports, and other ids go to the shop controller.
 */
#include "shop/pages/gift_pack_offers.h"

#include "data/config/config_data.h"
#include "shop/pages/shop_pages_ports.h"
#include "shop/purchase/shop_controller.h"
#include "shop/purchase/shop_ids.h"

namespace Orvane {

bool GiftPackOffered(int shopId) {
    // The table pointer is tested before the lookup goes through it.
    if (GameConfig::ConfigData::game_shop == nullptr || GameConfig::ConfigData::game_shop->GetById(shopId, false) == nullptr) {
        return false;
    }
    switch (shopId) {
        case ShopIds::PassPremium:
            return ShopPorts::Get<ShopPassQueries>().IsHasNotBuyPass();
        case ShopIds::FestivalEntry:
            return ShopPorts::Get<ShopFestivalQueries>().IsShow();
        default:
            return ShopController::instance().CheckGiftPackCanBuy(shopId);
    }
}

}  // namespace Orvane
