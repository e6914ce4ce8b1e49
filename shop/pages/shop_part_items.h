/*
 * Declares the shop's six kinds of section, with the cells, cards and data items they work on. A
 * frame gives a section its ids through SetData, then the host's list, and later a scene followed
 * by a refresh; the section offers its rows through a carousel, cards or template entries,
 * depending on its kind. Sections inherit the remapping of their template fields from
 * ShopPartItem, while the cells and cards have other bases and override OnCloned themselves.
 */
#pragma once

#include <string>
#include <vector>

#include "data/config/shop_rows.h"
#include "engine/core/weak.h"
#include "engine/template/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/effects/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/lists/carousel.h"
#include "engine/ui/lists/countdown_label.h"
#include "engine/ui/text.h"
#include "framework/widgets/a_button.h"
#include "shop/pages/purchase_prop.h"
#include "shop/pages/shop_part_item.h"

// The six sections of the shop and the cards inside them.
namespace Orvane {

// Index 0: the festival's entry, shown while the festival shows.
class ShopPartItem_FestivalPack : public ShopPartItem {
public:
    // Declaring the copy constructor suppresses the implicit default one, so both are spelled out.
    ShopPartItem_FestivalPack() = default;
    ShopPartItem_FestivalPack(const ShopPartItem_FestivalPack&) = default;

    void RefreshUI() override;
    void OnClick();

    eng::Weak<AButton> btnShow;
    eng::Weak<AButton> normalBtnCheck;
    eng::Weak<eng::ui::CountdownLabel> cd;
    eng::Weak<eng::GameObject> festivalTrans;
    eng::Weak<eng::GameObject> normalTrans;
    eng::Weak<eng::GameObject> festivalInfo;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

struct TopPackData {
    // Does not own the row: the shop table has to stay loaded for as long as an item refers to it.
    const GameConfig::Game_ShopCfg* gameShopCfg = nullptr;
    std::string scene;
};

class TopPackCarouselCell : public eng::ui::CarouselCell<TopPackData> {
public:
    TopPackCarouselCell() = default;
    TopPackCarouselCell(const TopPackCarouselCell&) = default;
    void Refresh(const TopPackData& data) override;
    void OnCloned(const eng::ObjectRemap& remap) override { eng::tmpl::RemapFields(*this, remap); }

    eng::Weak<eng::ui::Image> bgImg;
    eng::Weak<eng::GameObject> rewardClone;
    eng::Weak<eng::GameObject> rewardContainer;
    eng::Weak<eng::ui::Text> title;
    eng::Weak<PurchaseProp> packBuy;
    eng::Weak<eng::ui::GreyEffect> btnGreyEffect;
    std::vector<std::string> bgSps;
    eng::Weak<eng::GameObject> tipsTran;
    eng::Weak<eng::ui::Text> tipsText;
    // Held per cell, so a copy carries its own list, whereas LimitedPackCell shares one static
    // array.
    std::vector<int> languageIds{8008, 7054, 7055, 5021, 7026};
    // Starts true and turns false for a locked pack. Row 2002 shown to a level 1 player is an
    // example: its button is grey and tipsText names level 10.
    bool canBuy = true;
};

// Adds no behaviour; it gives the TopPackData carousel a class of its own that a Weak field can
// name.
class TopPackCarousel : public eng::ui::Carousel<TopPackData> {
public:
    TopPackCarousel() = default;
    TopPackCarousel(const TopPackCarousel&) = default;
};

// Index 1: the starter pack and the next upgrade packs, a carousel.
class ShopPartItem_TopPack : public ShopPartItem {
public:
    ShopPartItem_TopPack() = default;
    ShopPartItem_TopPack(const ShopPartItem_TopPack&) = default;

    void SetData(const std::vector<int>& configIds, eng::GameObject* parentObj, const std::string& sceneVal) override;
    void RefreshUI() override;
    // The base ignores the host's list. The frame calls this after SetData, and the pointer may be
    // null because it is read from a weak reference.
    void SetExScrollRect(eng::ui::ScrollRect* scrollRect) override;

    eng::Weak<TopPackCarousel> carousel;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// One card of the limited packs: 1 daily, 2 weekly, 3 monthly.
class LimitedPackCell : public ABehaviour {
public:
    LimitedPackCell() = default;
    LimitedPackCell(const LimitedPackCell&) = default;

    void Init(const GameConfig::Game_ShopCfg* row, int index);
    void RefreshUI();
    void SetScene(const std::string& sceneVal);
    // Gives 0 while the card has no row, so it can be asked before Init.
    int ShopCfgId() const { return shopCfg != nullptr ? shopCfg->id : 0; }
    int Index() const { return limitedPackIndex; }
    bool CanBuy() const { return canBuy; }
    void OnCloned(const eng::ObjectRemap& remap) override { eng::tmpl::RemapFields(*this, remap); }

    eng::Weak<eng::ui::Text> titleText;
    eng::Weak<eng::ui::CountdownLabel> countDownText;
    eng::Weak<eng::GameObject> rewardRoot;
    eng::Weak<eng::GameObject> rewardTemplate;
    eng::Weak<eng::ui::Image> bgImg;
    std::vector<std::string> bgSps;
    eng::Weak<eng::ui::Text> numText;
    eng::Weak<PurchaseProp> purchaseProp;
    eng::Weak<eng::ui::GreyEffect> greyEffectBtn;

    static constexpr int LanguageIds[] = {7060, 7061, 7062};
    // Cards count from 1 and this array from 0, so the weekly card, index 2, corresponds to
    // position 1, "LimitedWeeklyPack".
    static constexpr const char* Scenes[] = {"LimitedDailyPack", "LimitedWeeklyPack", "LimitedMouthPack"};

private:
    void UpdateRewardItems();

    int limitedPackIndex = 0;
    const GameConfig::Game_ShopCfg* shopCfg = nullptr;
    // Weak references do not keep the reward objects alive, so an entry can turn null and has to
    // be tested before use.
    std::vector<eng::Weak<eng::GameObject>> rewardItemList;
    // Starts false, so a card that has not been set up does not pass for a buyable one.
    bool canBuy = false;
};

// Index 2: the daily, weekly and monthly limited packs.
class ShopPartItem_LimitedPack : public ShopPartItem {
public:
    ShopPartItem_LimitedPack() = default;
    ShopPartItem_LimitedPack(const ShopPartItem_LimitedPack&) = default;

    void SetData(const std::vector<int>& configIds, eng::GameObject* parentObj, const std::string& sceneVal) override;
    // The frame calls this just before RefreshUI, so the refresh already works with the new scene.
    // The cards have a SetScene of their own, beside the value stored in the base.
    void UpdateShopPartScene(const std::string& sceneVal) override;
    void RefreshUI() override;
    void UpdateLanguage() override;

    // Daily, weekly and monthly from position 0 on. The daily card stays inactive in the tab, yet
    // it keeps its place, so the weekly card is still at position 1.
    std::vector<eng::Weak<LimitedPackCell>> cards;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBuyCharge(const std::any& payload);
    std::size_t Shown() const;
};

struct HorPackData {
    const GameConfig::Game_ShopCfg* gameShopCfg = nullptr;
    std::string scene;
    int index = 0;
};

// Has no purchase field or canBuy flag, in contrast to TopPackCarouselCell: these packs stop being
// sold as a group and not card by card.
class HorPackCarouselCell : public eng::ui::CarouselCell<HorPackData> {
public:
    HorPackCarouselCell() = default;
    HorPackCarouselCell(const HorPackCarouselCell&) = default;
    void Refresh(const HorPackData& data) override;
    void OnCloned(const eng::ObjectRemap& remap) override { eng::tmpl::RemapFields(*this, remap); }

    eng::Weak<eng::GameObject> rewardRoot;
    std::vector<std::string> bgs;
    eng::Weak<eng::ui::Image> bg;
    eng::Weak<eng::ui::Text> discount;
    eng::Weak<eng::ui::Text> title;
    eng::Weak<eng::ui::Text> txtinfo;
};

class HorPackCarousel : public eng::ui::Carousel<HorPackData> {
public:
    HorPackCarousel() = default;
    HorPackCarousel(const HorPackCarousel&) = default;
};

// Index 3: the horizontal packs, offered all together or not at all.
class ShopPartItem_HorPack : public ShopPartItem {
public:
    ShopPartItem_HorPack() = default;
    ShopPartItem_HorPack(const ShopPartItem_HorPack&) = default;

    void SetData(const std::vector<int>& configIds, eng::GameObject* parentObj, const std::string& sceneVal) override;
    // One order is enough to hide the frame: with 3004 bought, none of 3002 to 3005 is offered any
    // longer.
    void RefreshUI() override;
    void SetExScrollRect(eng::ui::ScrollRect* scrollRect) override;

    eng::Weak<HorPackCarousel> carousel;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// One entry of the no-ads section, set in its template.
struct ItemGoods {
    // Starts at 0, which is not among this section's ids 4001 to 4003, so an entry left unset
    // matches none of them.
    int id = 0;
    eng::Weak<PurchaseProp> prop;
    eng::Weak<eng::GameObject> cur;
};

// Index 4: the no-ads subscriptions, hidden while any is held.
class ShopPartItem_ADFreePack : public ShopPartItem {
public:
    ShopPartItem_ADFreePack() = default;
    ShopPartItem_ADFreePack(const ShopPartItem_ADFreePack&) = default;

    void SetData(const std::vector<int>& configIds, eng::GameObject* parentObj, const std::string& sceneVal) override;
    // RefreshUI is not overridden in this class, so this call is where the frame's refresh reaches
    // the section.
    void UpdateShopPartScene(const std::string& sceneVal) override;
    void UpdateLanguage() override;
    // The section has to come back when a subscription lapses, even if the tab is hidden at that
    // moment.
    void UpdateStatus();

    std::vector<ItemGoods> goods;
    eng::Weak<eng::GameObject> rewardClone;
    eng::Weak<eng::GameObject> rewardFor;

private:
    void FillTexts();
};

// Index 5: the other packs, one card per row.
class ShopPartItem_OtherPack : public ShopPartItem {
public:
    ShopPartItem_OtherPack() = default;
    ShopPartItem_OtherPack(const ShopPartItem_OtherPack&) = default;

    void SetData(const std::vector<int>& configIds, eng::GameObject* parentObj, const std::string& sceneVal) override;
    void UpdateShopPartScene(const std::string& sceneVal) override;
    // Texts are renewed by updating the cards as a whole, so a language change needs no path of
    // its own.
    void UpdateLanguage() override { UpdateItems(); }
    void UpdateItems();

private:
    void OnBuyCharge(const std::any& payload);
};

}  // namespace Orvane
