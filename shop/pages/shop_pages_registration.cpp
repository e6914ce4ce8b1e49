/*
 * Makes the shop's component classes available to page templates by name, and lists the members a
 * template may fill in. Register ties a class to a string, and Fields ties a string to a member
 * pointer of that class. The strings are a contract with the templates: renaming a C++ member
 * leaves its key unchanged, while changing a key cuts off templates that use the old one. It has
 * to run before pages with these components are built, which is why InstallShopPages calls it
 * first.
 */
#include "shop/pages/shop_pages_registration.h"

#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "shop/pages/gift_bottom.h"
#include "shop/pages/gift_bottom_container.h"
#include "shop/pages/offer_pages.h"
#include "shop/pages/purchase_prop.h"
#include "shop/pages/shop_part_item_cell.h"
#include "shop/pages/shop_part_items.h"
#include "shop/pages/tab_page_shop.h"
#include "shop/pages/ui_shop_item.h"
#include "shop/pages/ui_shop_page.h"

namespace Orvane {

// A new shop component needs its header included above, a Register line, and a Fields line for
// each member its template sets. Members left out keep their C++ defaults unless code sets them.
void RegisterShopPageComponents() {
    using eng::ComponentRegistry;
    using eng::tmpl::Fields;
    ComponentRegistry::Register<PurchaseProp>("PurchaseProp");
    // goodsid and scene work as a pair: 5002 with "NoAds_4001" lets the button bind itself in
    // OnEnable, while 5002 with an empty scene leaves it for a card to call SetData.
    Fields<PurchaseProp>::Add("goodsid", &PurchaseProp::goodsid);
    Fields<PurchaseProp>::Add("scene", &PurchaseProp::scene);
    // Optional for a template: when it is not set, Bind takes the first Text found among the
    // children.
    Fields<PurchaseProp>::Add("price", &PurchaseProp::price);
    ComponentRegistry::Register<UIShopItem>("UIShopItem");

    ComponentRegistry::Register<TabPageShop>("TabPageShop");
    ComponentRegistry::Register<UIShopPage>("UIShopPage");
    ComponentRegistry::Register<ShopPartItemCell>("ShopPartItemCell");
    // Each key repeats its member's spelling exactly, including the mixed case of title_Bg and
    // Content, so a template can be checked against the header by eye.
    Fields<ShopPartItemCell>::Add("titleText", &ShopPartItemCell::titleText);
    Fields<ShopPartItemCell>::Add("title_Bg", &ShopPartItemCell::title_Bg);
    Fields<ShopPartItemCell>::Add("Content", &ShopPartItemCell::Content);
    Fields<ShopPartItemCell>::Add("Templates", &ShopPartItemCell::Templates);
    Fields<ShopPartItemCell>::Add("bgs", &ShopPartItemCell::bgs);

    ComponentRegistry::Register<ShopPartItem_FestivalPack>("ShopPartItem_FestivalPack");
    Fields<ShopPartItem_FestivalPack>::Add("btnShow", &ShopPartItem_FestivalPack::btnShow);
    Fields<ShopPartItem_FestivalPack>::Add("normalBtnCheck", &ShopPartItem_FestivalPack::normalBtnCheck);
    Fields<ShopPartItem_FestivalPack>::Add("cd", &ShopPartItem_FestivalPack::cd);
    Fields<ShopPartItem_FestivalPack>::Add("festivalTrans", &ShopPartItem_FestivalPack::festivalTrans);
    Fields<ShopPartItem_FestivalPack>::Add("normalTrans", &ShopPartItem_FestivalPack::normalTrans);
    Fields<ShopPartItem_FestivalPack>::Add("festivalInfo", &ShopPartItem_FestivalPack::festivalInfo);

    ComponentRegistry::Register<ShopPartItem_TopPack>("ShopPartItem_TopPack");
    // The section refers to its carousel only. Pictures, texts and reward templates are fields of
    // the cell class, so they are set on the cell and not on the section.
    Fields<ShopPartItem_TopPack>::Add("carousel", &ShopPartItem_TopPack::carousel);
    ComponentRegistry::Register<TopPackCarousel>("TopPackCarousel");
    ComponentRegistry::Register<TopPackCarouselCell>("TopPackCarouselCell");
    Fields<TopPackCarouselCell>::Add("bgImg", &TopPackCarouselCell::bgImg);
    Fields<TopPackCarouselCell>::Add("rewardClone", &TopPackCarouselCell::rewardClone);
    Fields<TopPackCarouselCell>::Add("rewardContainer", &TopPackCarouselCell::rewardContainer);
    Fields<TopPackCarouselCell>::Add("title", &TopPackCarouselCell::title);
    Fields<TopPackCarouselCell>::Add("packBuy", &TopPackCarouselCell::packBuy);
    Fields<TopPackCarouselCell>::Add("btnGreyEffect", &TopPackCarouselCell::btnGreyEffect);
    Fields<TopPackCarouselCell>::Add("bgSps", &TopPackCarouselCell::bgSps);
    Fields<TopPackCarouselCell>::Add("tipsTran", &TopPackCarouselCell::tipsTran);
    Fields<TopPackCarouselCell>::Add("tipsText", &TopPackCarouselCell::tipsText);

    ComponentRegistry::Register<ShopPartItem_LimitedPack>("ShopPartItem_LimitedPack");
    // This section refers to its cards directly, with no carousel class between them.
    Fields<ShopPartItem_LimitedPack>::Add("cards", &ShopPartItem_LimitedPack::cards);
    ComponentRegistry::Register<LimitedPackCell>("LimitedPackCell");
    Fields<LimitedPackCell>::Add("titleText", &LimitedPackCell::titleText);
    Fields<LimitedPackCell>::Add("countDownText", &LimitedPackCell::countDownText);
    Fields<LimitedPackCell>::Add("rewardRoot", &LimitedPackCell::rewardRoot);
    Fields<LimitedPackCell>::Add("rewardTemplate", &LimitedPackCell::rewardTemplate);
    Fields<LimitedPackCell>::Add("bgImg", &LimitedPackCell::bgImg);
    Fields<LimitedPackCell>::Add("bgSps", &LimitedPackCell::bgSps);
    Fields<LimitedPackCell>::Add("numText", &LimitedPackCell::numText);
    // The cell is handed its buy button by reference, so the template decides which PurchaseProp
    // belongs to which card.
    Fields<LimitedPackCell>::Add("purchaseProp", &LimitedPackCell::purchaseProp);
    Fields<LimitedPackCell>::Add("greyEffectBtn", &LimitedPackCell::greyEffectBtn);

    ComponentRegistry::Register<ShopPartItem_HorPack>("ShopPartItem_HorPack");
    Fields<ShopPartItem_HorPack>::Add("carousel", &ShopPartItem_HorPack::carousel);
    ComponentRegistry::Register<HorPackCarousel>("HorPackCarousel");
    ComponentRegistry::Register<HorPackCarouselCell>("HorPackCarouselCell");
    // No buy button is among this cell's fields, unlike LimitedPackCell above, so a template
    // cannot hand it one by this route.
    Fields<HorPackCarouselCell>::Add("rewardRoot", &HorPackCarouselCell::rewardRoot);
    Fields<HorPackCarouselCell>::Add("bgs", &HorPackCarouselCell::bgs);
    Fields<HorPackCarouselCell>::Add("bg", &HorPackCarouselCell::bg);
    Fields<HorPackCarouselCell>::Add("discount", &HorPackCarouselCell::discount);
    Fields<HorPackCarouselCell>::Add("title", &HorPackCarouselCell::title);
    Fields<HorPackCarouselCell>::Add("txtinfo", &HorPackCarouselCell::txtinfo);

    ComponentRegistry::Register<ShopPartItem_ADFreePack>("ShopPartItem_ADFreePack");
    // ItemGoods gets fields but no Register line: a template can fill its members, yet cannot add
    // it to an object by a name from here.
    Fields<ItemGoods>::Add("id", &ItemGoods::id);
    Fields<ItemGoods>::Add("prop", &ItemGoods::prop);
    Fields<ItemGoods>::Add("cur", &ItemGoods::cur);
    Fields<ShopPartItem_ADFreePack>::Add("goods", &ShopPartItem_ADFreePack::goods);
    Fields<ShopPartItem_ADFreePack>::Add("rewardClone", &ShopPartItem_ADFreePack::rewardClone);
    Fields<ShopPartItem_ADFreePack>::Add("rewardFor", &ShopPartItem_ADFreePack::rewardFor);

    // No fields, because the section finds its parts by object name: Content, then Txt_Num, Icon,
    // Hot and Bubble on each card. Renaming one of those objects in the template needs the same
    // change in the section's code.
    ComponentRegistry::Register<ShopPartItem_OtherPack>("ShopPartItem_OtherPack");

    ComponentRegistry::Register<GiftBottomLarge>("GiftBottomLarge");
    ComponentRegistry::Register<GiftBottomShort>("GiftBottomShort");
    // The shared fields are entered under GiftBottom, but only GiftBottomLarge and GiftBottomShort
    // are registered, so a template has to name one of those two.
    Fields<GiftBottom>::Add("bottomType", &GiftBottom::bottomType);
    Fields<GiftBottom>::Add("buttonGiftPackCarouselView", &GiftBottom::buttonGiftPackCarouselView);
    Fields<GiftBottom>::Add("lunBoContainer", &GiftBottom::lunBoContainer);
    Fields<GiftBottom>::Add("giftPackParent", &GiftBottom::giftPackParent);
    Fields<GiftBottom>::Add("giftPackTrans", &GiftBottom::giftPackTrans);
    ComponentRegistry::Register<ButtonGiftPackCarousel>("ButtonGiftPackCarousel");
    ComponentRegistry::Register<ButtonGiftPackCarouselCell>("ButtonGiftPackCarouselCell");
    ComponentRegistry::Register<GiftBottomContainer>("GiftBottomContainer");
    // BottomType here and bottomType on GiftBottom differ only in their first letter and belong to
    // different classes, so the case matters when a key is copied.
    Fields<GiftBottomContainer>::Add("BottomType", &GiftBottomContainer::BottomType);
    Fields<GiftBottomContainer>::Add("GiftPackType", &GiftBottomContainer::GiftPackType);

    // The offer pages take no template fields. They must be registered before InstallShopPages
    // installs the lobby's queries with offers switched on, or the lobby could offer a page whose
    // class is not known yet.
    ComponentRegistry::Register<UIGiftPackNoAdPage>("UIGiftPackNoAdPage");
    ComponentRegistry::Register<UIGiftPackStarterPage>("UIGiftPackStarterPage");
    ComponentRegistry::Register<UIGiftPackUpgradePage>("UIGiftPackUpgradePage");
    ComponentRegistry::Register<UINoAdPackPage>("UINoAdPackPage");
}

}  // namespace Orvane
