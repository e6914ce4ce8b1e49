/*
 * Places the shop's UI templates in a test world and checks that what the code reaches by path, by
 * list position or by sprite name is there. One test walks the two hosts of the shop and the six
 * section templates in their frame, one the offer pages and bottom strips, and one the shop atlas.
 * Paths and names are plain strings, so a renamed child still compiles and shows up only as a null
 * lookup. Where a later line dereferences or indexes a result, an ASSERT usually stands before it,
 * while independent lookups use EXPECT so that one run lists them together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "shop/pages/shop_pages_test_world.h"
#include "shop/pages/shop_part_item_cell.h"
#include "shop/pages/shop_part_items.h"

namespace Orvane {
namespace {

using namespace shop_pages_testing;

class ShopTemplatesTest : public ShopPagesWorld {
protected:
    // A failed ASSERT leaves only this helper, so with a null root the calling test goes on to its
    // next line. The loop uses EXPECT, so one run names every missing path, and where tells which
    // template it belongs to.
    static void ExpectChildren(eng::GameObject* root, const std::vector<std::string>& paths, const std::string& where) {
        ASSERT_NE(root, nullptr) << where;
        for (const auto& path : paths) EXPECT_NE(root->FindChild(path), nullptr) << where << ": " << path;
    }
};

// The children the hosts, the frame and the sections look up by name.
TEST_F(ShopTemplatesTest, EveryChildTheShopLooksUpIsThere) {
    // The two hosts hold the same tree at different depths. With "" the cell is looked up as
    // "Temp/ShopPartItemCell", with "Panel/" as "Panel/Temp/ShopPartItemCell".
    const struct {
        const char* address;
        std::string prefix;
    } hosts[] = {{"Assets/Adr/Template/UI/Home/TabPage/TabPageShop.template", ""},
                 {"Assets/Adr/Template/UI/Shop/UIShopPage.template", "Panel/"}};
    for (const auto& host : hosts) {
        eng::GameObject* root = Place(host.address);
        const std::string& p = host.prefix;
        // TabPageShop::InitEvent and UIShopPage::InitEvent look up these same three paths, so a
        // path changed there has to change here as well.
        ExpectChildren(root, {p + "Temp/ShopPartItemCell", p + "ScrollView", p + "ScrollView/Viewport/Content"},
                       host.address);
        // The empty prefix stands for the lobby tab, which switches Bg on at each showing. The
        // other host is the pop-up, which hangs its close callback on CloseBtn2.
        if (p.empty()) ExpectChildren(root, {"Bg"}, host.address);
        else ExpectChildren(root, {"Panel/CloseBtn2"}, host.address);
        eng::GameObject* frame = root->FindChild(p + "Temp/ShopPartItemCell");
        ExpectChildren(frame, {"Title/txtTitle", "Title/bg"}, "frame");
        auto* cell = frame->GetComponent<ShopPartItemCell>();
        ASSERT_NE(cell, nullptr);
        // The sizes are asserted, not just expected, because the lines below index Templates up to
        // 5 and would read past the end of a shorter list.
        ASSERT_EQ(cell->Templates.size(), 6u);
        ASSERT_EQ(cell->bgs.size(), 6u);
        ASSERT_NE(cell->Content.Get(), nullptr);
        // A section's kind is tied to its position in Templates. All six being present is not
        // enough: swapping entries 4 and 5 would put the no-ads section where the other packs are
        // expected and fail both lines.
        EXPECT_NE(cell->Templates[0]->GetComponent<ShopPartItem_FestivalPack>(), nullptr);
        EXPECT_NE(cell->Templates[1]->GetComponent<ShopPartItem_TopPack>(), nullptr);
        EXPECT_NE(cell->Templates[2]->GetComponent<ShopPartItem_LimitedPack>(), nullptr);
        EXPECT_NE(cell->Templates[3]->GetComponent<ShopPartItem_HorPack>(), nullptr);
        EXPECT_NE(cell->Templates[4]->GetComponent<ShopPartItem_ADFreePack>(), nullptr);
        EXPECT_NE(cell->Templates[5]->GetComponent<ShopPartItem_OtherPack>(), nullptr);
        // Card names count from 1, not 0, so the first pass asks for "Content/Card1/Txt_Num" and
        // the last for "Content/Card6/Txt_Num".
        for (int i = 1; i <= 6; ++i) {
            const std::string c = "Content/Card" + std::to_string(i);
            ExpectChildren(cell->Templates[5].Get(), {c + "/Txt_Num", c + "/Icon", c + "/Hot", c + "/Bubble",
                                                      c + "/Bubble/Text", c + "/Purchase_Btn"}, "other packs");
        }
        // The three items are not built alike: Item4003 has its iconR one level deeper, under
        // icon, and AdTips is asked for on Item4001 alone.
        ExpectChildren(cell->Templates[4].Get(), {"Item4001/iconR/Text", "Item4002/iconR/Text",
                                                  "Item4003/icon/iconR/Text", "Item4001/Txt_info",
                                                  "Item4002/Txt_info", "Item4003/Txt_info", "Item4001/AdTips"},
                       "no-ads");
        auto* adFree = cell->Templates[4]->GetComponent<ShopPartItem_ADFreePack>();
        ASSERT_EQ(adFree->goods.size(), 3u);
        // The id in the message tells which of the three goods has the empty link.
        for (const auto& g : adFree->goods) {
            EXPECT_NE(g.prop.Get(), nullptr) << g.id;
            EXPECT_NE(g.cur.Get(), nullptr) << g.id;
        }
        auto* limited = cell->Templates[2]->GetComponent<ShopPartItem_LimitedPack>();
        ASSERT_EQ(limited->cards.size(), 3u);
        for (const auto& card : limited->cards) {
            // The card is dereferenced on the next lines, so a null one must end the test here.
            ASSERT_NE(card.Get(), nullptr);
            EXPECT_EQ(card->bgSps.size(), 2u);
            EXPECT_NE(card->purchaseProp.Get(), nullptr);
            EXPECT_NE(card->countDownText.Get(), nullptr);
            EXPECT_NE(card->numText.Get(), nullptr);
        }
        auto* festival = cell->Templates[0]->GetComponent<ShopPartItem_FestivalPack>();
        EXPECT_NE(festival->btnShow.Get(), nullptr);
        EXPECT_NE(festival->normalBtnCheck.Get(), nullptr);
        EXPECT_NE(festival->cd.Get(), nullptr);
        EXPECT_NE(festival->festivalInfo.Get(), nullptr);
        // ShopPartItem_TopPack passes over an empty carousel link without an error, so a lost link
        // would show only as a section without packs. This check makes it fail loudly.
        EXPECT_NE(cell->Templates[1]->GetComponent<ShopPartItem_TopPack>()->carousel.Get(), nullptr);
        EXPECT_NE(cell->Templates[3]->GetComponent<ShopPartItem_HorPack>()->carousel.Get(), nullptr);
    }
}

// The children the offer pages and the strips look up by name.
TEST_F(ShopTemplatesTest, EveryChildTheOfferPagesAndStripsLookUpIsThere) {
    // Children that the starter and upgrade pages share. They are added in the loop below, so the
    // table rows for those two pages list only what each has besides.
    const std::vector<std::string> pack = {"Panel/CloseBtn3", "Panel/Btn", "Panel/Btn/Number", "Panel/Btn/Image",
                                           "Panel/OriginPrice", "Panel/Group"};
    const struct {
        const char* address;
        std::vector<std::string> children;
    } pages[] = {
        {"Assets/Adr/Template/UI/GiftPack/UIGiftPackNoAdPage.template",
         {"Panel/CloseBtn", "Panel/BtnGroup/BtnCancel", "Panel/BtnGroup/BtnBuy", "Panel/BtnGroup/BtnBuy/Number"}},
        {"Assets/Adr/Template/UI/GiftPack/UIGiftPackStarterPage.template", {"Panel/TimeItem"}},
        {"Assets/Adr/Template/UI/GiftPack/UIGiftPackUpgradePage.template", {"Panel/Btn/Lock", "Panel/LockTips"}},
        {"Assets/Adr/Template/UI/Home/UINoAdPackPage.template", {"closeBtn", "chuiziSkeleton", "bg"}},
        {"Assets/Adr/Template/UI/GiftPack/Bottom/GiftBottomLarge.template", {"LunBo/Carousel/Cell", "Packs"}},
        {"Assets/Adr/Template/UI/GiftPack/Bottom/GiftBottomShort.template",
         {"Packs/NoAds/text1", "Packs/NoAds/text2", "Packs/NoAds/querenBtn/Text", "Packs/Festival/Icons",
          "Packs/Festival/TimeItem", "Packs/Festival/DescBg/ItemDesc", "Packs/FestivalOver/text1",
          "Packs/FestivalOver/DescBg/ItemDesc"}},
    };
    for (const auto& page : pages) {
        eng::GameObject* root = Place(page.address);
        ExpectChildren(root, page.children, page.address);
        const std::string address = page.address;
        // The page kind is read from the address: "UIGiftPackStarterPage" contains "Starter" and
        // gets the shared list too, while the no-ads pages and the strips contain neither word.
        if (address.find("Starter") != std::string::npos || address.find("Upgrade") != std::string::npos)
            ExpectChildren(root, pack, page.address);
    }
    eng::GameObject* large = Place("Assets/Adr/Template/UI/GiftPack/Bottom/GiftBottomLarge.template");
    ASSERT_NE(large, nullptr);
    // Cards are named after their pack id, so 3001 gives "Packs/Card3001/WNItem". The ids are
    // written out here, so a card added to the strip is checked only once its id joins this list.
    for (int id : {3001, 3003, 3004, 3005, 3002, 2001, 2002, 13001, 13003, 5003, 5007, 10002}) {
        const std::string c = "Packs/Card" + std::to_string(id);
        ExpectChildren(large, {c + "/WNItem", c + "/Scroll View", c + "/zhekou/present", c + "/querenBtn/Number",
                               c + "/Tipstext"}, "large strip");
    }
    for (const char* art : {"ChrismasShopPark", "ValentineShopPark", "ChristmasGiftBtm", "ValentineGiftBtm"})
        EXPECT_NE(Place(std::string("Assets/Adr/Template/FestivalTemplate/") + art + ".template"), nullptr) << art;
    // The clips are looked up by name in the skeleton's animation state, so the skeleton is
    // asserted before the loop uses it.
    auto* hammer = Place("Assets/Adr/Template/UI/Home/UINoAdPackPage.template")->FindChild("chuiziSkeleton");
    auto* skeleton = hammer->GetComponent<eng::anim::SkeletonGraphic>();
    ASSERT_NE(skeleton, nullptr);
    for (const char* clip : {"anim_NoADs01", "anim_NoADs02"})
        EXPECT_NE(skeleton->AnimationState().FindAnimation(clip), nullptr) << clip;
}

// The sprites the frames and cards name are in their atlases.
TEST_F(ShopTemplatesTest, EveryTitleAndCardSpriteIsInTheShopAtlas) {
    std::string error;
    // The cast gives null both when the load fails and when the asset is of another type, so the
    // one assertion below covers both cases.
    auto atlas = std::dynamic_pointer_cast<eng::assets::SpriteAtlas>(
        eng::assets::LoadNow("Assets/Adr/Atlas/ShopItem.atlas", &error));
    ASSERT_NE(atlas, nullptr) << error;
    std::vector<std::string> names;
    // Title backgrounds are checked from 2 to 6, so the first name is "shop_title_bg_2"; the card,
    // top and hor backgrounds below start at 1.
    for (int i = 2; i <= 6; ++i) names.push_back("shop_title_bg_" + std::to_string(i));
    for (int i = 1; i <= 2; ++i) {
        names.push_back("shop_card_bg_" + std::to_string(i));
        names.push_back("shop_top_bg_" + std::to_string(i));
    }
    for (int i = 1; i <= 4; ++i) names.push_back("shop_hor_bg_" + std::to_string(i));
    // Card pictures come from the shop config, so a new row is covered without a change here. Rows
    // with an empty Pic name no sprite and are left out.
    for (const auto* row : GameConfig::ConfigData::game_shop->GetAllNoSort())
        if (!row->Pic.empty()) names.push_back(row->Pic);
    for (const auto& n : names) EXPECT_NE(atlas->GetSprite(n), nullptr) << n;
}

}  // namespace
}  // namespace Orvane
