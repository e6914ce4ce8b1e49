#include "shop/pages/gift_bottom_strip.h"

#include <string>

#include "shop/pages/gift_bottom_container.h"

namespace Orvane {
namespace {

// The gift-pack type a page's scene stands for: the prop pages by prop, the revive page, the
// win page and the album opened from a level.
UIGiftPackType TypeOfScene(const std::string& scene) {
    if (scene == "Prop_1") return UIGiftPackType::AddHolePack;
    if (scene == "Prop_2") return UIGiftPackType::BreakGlassPack;
    if (scene == "Prop_3") return UIGiftPackType::ClearPack;
    if (scene == "Box") return UIGiftPackType::UnlockBoxPack;
    if (scene == "Reborn") return UIGiftPackType::RevivePack;
    return UIGiftPackType::Win;
}

}  // namespace

void LiveGiftBottomStrip::Init(eng::GameObject* slot, const std::string& scene) {
    if (slot == nullptr) return;
    auto* container = slot->GetComponent<GiftBottomContainer>();
    if (container == nullptr) {
        container = slot->AddComponent<GiftBottomContainer>();
        container->typeFromScene = true;
    }
    if (container->typeFromScene) container->GiftPackType = TypeOfScene(scene);
    container->Init(scene);
}

void LiveGiftBottomStrip::Remove(eng::GameObject* slot) {
    if (slot == nullptr) return;
    if (auto* container = slot->GetComponent<GiftBottomContainer>()) container->OnRemove();
}

}  // namespace Orvane
