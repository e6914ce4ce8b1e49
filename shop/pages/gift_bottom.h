#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/config/gift_pack_cfg_reader.h"
#include "data/config/shop_rows.h"
#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/template/fields.h"
#include "engine/ui/lists/carousel.h"
#include "framework/assets/res_loader.h"
#include "framework/ui/a_behaviour.h"

namespace Orvane {

class GiftBottom;

// One card of the strip's carousel.
struct ButtonGiftPackData {
    const GameConfig::Game_ShopCfg* gameShopCfg = nullptr;
    eng::Weak<GiftBottom> giftBottom;
    eng::Weak<eng::GameObject> tran;
    GiftBottomType giftBottomType = GiftBottomType::None;
    std::string scene;
};

class ButtonGiftPackCarouselCell : public eng::ui::CarouselCell<ButtonGiftPackData> {
public:
    ButtonGiftPackCarouselCell() = default;
    // a copy makes its own card copies
    ButtonGiftPackCarouselCell(const ButtonGiftPackCarouselCell& other) : eng::ui::CarouselCell<ButtonGiftPackData>(other) {}
    void Refresh(const ButtonGiftPackData& data) override;

    const ButtonGiftPackData& Data() const { return giftPackData; }
    // The copy of the card shown now, or null.
    eng::GameObject* Shown() const;

private:
    eng::GameObject* CopyOf(eng::GameObject* tran);
    void FillLarge(eng::GameObject* copy);
    void FillShort(eng::GameObject* copy);
    void FillFestival(eng::GameObject* copy);
    void LoadFestivalArt(eng::GameObject* copy);

    ButtonGiftPackData giftPackData;
    std::map<std::string, eng::Weak<eng::GameObject>> cacheTranDic;
};

class ButtonGiftPackCarousel : public eng::ui::Carousel<ButtonGiftPackData> {
public:
    ButtonGiftPackCarousel() = default;
    ButtonGiftPackCarousel(const ButtonGiftPackCarousel&) = default;
};

// The strip of gift cards at the bottom of the prop, revive and win pages and the album: the
// buyable packs of one gift-pack type, by priority, at most three (two for some types).
class GiftBottom : public ABehaviour {
public:
    GiftBottom(const GiftBottom&) = default;

    void InitEvent() override {}
    virtual void SetData(UIGiftPackType type, const std::string& sceneVal);
    virtual void RefreshUI();
    // The card template of a shop id, or null (logged).
    virtual eng::GameObject* GetGiftPackTran(int shopId) const = 0;
    virtual void ResetGiftPackTrans();
    void OnCloned(const eng::ObjectRemap& remap) override { eng::tmpl::RemapFields(*this, remap); }

    // The shop ids of the cards chosen at the last refresh, in order.
    std::vector<int> ChosenIds() const;
    const std::string& Scene() const { return scene; }

    GiftBottomType bottomType = GiftBottomType::None;
    eng::Weak<ButtonGiftPackCarousel> buttonGiftPackCarouselView;
    eng::Weak<eng::GameObject> lunBoContainer;
    eng::Weak<eng::GameObject> giftPackParent;
    std::vector<eng::Weak<eng::GameObject>> giftPackTrans;

protected:
    GiftBottom() = default;
    eng::GameObject* TranAt(std::size_t index) const;

    UIGiftPackType curType = UIGiftPackType::None;
    std::string scene;
};

class GiftBottomLarge : public GiftBottom {
public:
    GiftBottomLarge() = default;
    GiftBottomLarge(const GiftBottomLarge&) = default;
    eng::GameObject* GetGiftPackTran(int shopId) const override;
};

class GiftBottomShort : public GiftBottom {
public:
    GiftBottomShort() = default;
    GiftBottomShort(const GiftBottomShort&) = default;
    eng::GameObject* GetGiftPackTran(int shopId) const override;
};

}  // namespace Orvane
