#include "shop/pages/shop_pages_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "shop/pages/purchase_prop.h"
#include "shop/pages/ui_shop_item.h"

namespace Orvane {

void RegisterShopPageComponents() {
    using eng::ComponentRegistry;
    using eng::tmpl::Fields;
    ComponentRegistry::Register<PurchaseProp>("PurchaseProp");
    Fields<PurchaseProp>::Add("goodsid", &PurchaseProp::goodsid);
    Fields<PurchaseProp>::Add("scene", &PurchaseProp::scene);
    Fields<PurchaseProp>::Add("price", &PurchaseProp::price);
    ComponentRegistry::Register<UIShopItem>("UIShopItem");
}

}  // namespace Orvane
