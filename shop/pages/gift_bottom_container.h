#pragma once

#include <string>

#include "data/config/gift_pack_cfg_reader.h"
#include "engine/core/weak.h"
#include "framework/assets/res_loader.h"
#include "framework/ui/a_behaviour.h"
#include "shop/pages/gift_bottom.h"

namespace Orvane {

// A page's slot for the gift strip. One strip per kind lives for the whole run and moves
// into whichever slot showed it last.
class GiftBottomContainer : public ABehaviour {
public:
    GiftBottomContainer() = default;
    GiftBottomContainer(const GiftBottomContainer&) = default;

    void Init(const std::string& sceneVal);
    void Init();
    // The bus's handlers: a purchase or the festival changed what the strip offers.
    void Reinit() { Init(); }
    // Takes the shared strip out of whatever slot holds it.
    void OnRemove();
    // Whether any row of the slot's type names a pack the shop would sell.
    bool CheckGift() const;
    void ChangeType(UIGiftPackType type) { GiftPackType = type; }

    // The strip of a kind, once made; the strip placed in some slot now.
    static GiftBottom* StripOf(GiftBottomType type);
    static GiftBottom* ActiveGiftBottom();

    GiftBottomType BottomType = GiftBottomType::Large;
    UIGiftPackType GiftPackType = UIGiftPackType::None;
    std::string scene;
    // set by the level pages' port: the type then follows each opening's scene
    bool typeFromScene = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Attach(GiftBottom* strip);
};

}  // namespace Orvane
