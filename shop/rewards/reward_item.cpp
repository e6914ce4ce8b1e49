/*
 * Fills reward cells with an icon and a count, and moves the large ones into place. RewardItem
 * looks up its children once and keeps weak handles, so a missing child is skipped. Init resets
 * the cell for a new reward; one of the two content animations then brings it to its resting pose.
 * Both cell kinds share LoadIcon, whose sprite may come after the cell has changed or gone.
 */
#include "shop/rewards/reward_item.h"

#include <memory>

#include "data/items/item_controller.h"
#include "data/items/item_id.h"
#include "engine/assets/asset.h"
#include "engine/tween/tween.h"
#include "engine/tween/transform_tweens.h"
#include "shop/rewards/page_children.h"

namespace Orvane {
namespace {

template <typename T>
eng::Weak<T> Find(eng::GameObject* root, const char* path) {
    return eng::Weak<T>(reward_pages::ChildComponent<T>(root, path));
}

eng::Weak<eng::GameObject> FindObject(eng::GameObject* root, const char* path) {
    return eng::Weak<eng::GameObject>(reward_pages::Child(root, path));
}

bool IsDoubleCollect(int id) {
    return id == static_cast<int>(ItemId::CollectionPersonalx2) || id == static_cast<int>(ItemId::CollectionRacex2);
}

// The icon arrives later: it lands only while the cell still shows the item it asked for.
// Until then the icon is hidden, so a reused cell never shows the item it held before.
void LoadIcon(eng::Weak<eng::ui::Image> image, int id, bool isBig, std::function<bool()> stillWanted) {
    if (auto* img = image.Get()) img->GetGameObject()->SetActive(false);
    ItemController::instance().LoadItemIcon(
        id,
        [image, stillWanted = std::move(stillWanted)](std::shared_ptr<eng::assets::Sprite> sprite) {
            // Fetched again from the weak handle, since the image may be gone by now. A null
            // sprite leaves the icon hidden.
            auto* img = image.Get();
            if (img == nullptr || sprite == nullptr || !stillWanted()) return;
            img->SetSpriteName(sprite->Name());
            img->SetNativeSize();
            img->GetGameObject()->SetActive(true);
        },
        isBig);
}

}  // namespace

void RewardItem::InitEvent() {
    ABehaviour::InitEvent();
    Bind();
}

// Called from both InitEvent and Init, so a cell filled before its InitEvent has its handles as
// well.
void RewardItem::Bind() {
    if (bound_) return;
    bound_ = true;
    eng::GameObject* root = GetGameObject();
    content = FindObject(root, "Content");
    icon = Find<eng::ui::Image>(root, "Content/Icon");
    numText = Find<eng::ui::Text>(root, "Content/Num");
    endlessx2Obj = FindObject(root, "Content/Endlessx2");
    endlessx2Text = Find<eng::ui::Text>(root, "Content/Endlessx2/Text");
    particl = FindObject(root, "Content/Particle");
}

// Without a "Content" child the cell's own transform stands in, so callers get the same target for
// starting and stopping tweens and need no null check.
eng::Transform* RewardItem::Content() const {
    auto* go = content.Get();
    return go ? go->GetTransform() : GetGameObject()->GetTransform();
}

void RewardItem::Init(const RewardInfo& info) {
    Bind();
    info_ = info;
    const int id = info.id;
    auto self = eng::Weak<RewardItem>(this);
    // If the cell goes from item 1 to item 3 before icon 1 arrives, info_.id is 3 and the late
    // icon is dropped. This is why info_ is set before the load starts.
    LoadIcon(icon, id, true, [self, id] { return self && self->info_.id == id; });
    const std::string text = ItemController::instance().GetItemCountDesc(id, info.count);
    const bool doubled = IsDoubleCollect(id);
    if (auto* go = numText.Get()) go->GetGameObject()->SetActive(!doubled);
    if (auto* go = endlessx2Obj.Get()) go->SetActive(doubled);
    // The text goes to whichever of the two labels was just made visible.
    if (auto* t = doubled ? endlessx2Text.Get() : numText.Get()) t->SetText(text);
    // Stopped before the position is reset, or a tween left from the last reward would move the
    // content away again. The scale is left as it is.
    StopTweens();
    Content()->SetLocalPosition(glm::vec3(0.0f));
    ActivieEffect(false);
}

void RewardItem::StopTweens() { eng::tween::Kill(Content()); }

void RewardItem::PlayContentAnim(float time) {
    StopTweens();
    eng::Transform* t = Content();
    eng::tween::LocalMove(t, glm::vec3(0.0f), time);
    auto self = eng::Weak<RewardItem>(this);
    // The effect waits for the scaling to end, which takes the same time as the flight. The weak
    // handle covers a cell destroyed on the way.
    eng::tween::Scale(t, 1.0f, time).OnComplete([self] {
        if (self) self->ActivieEffect(true);
    });
}

void RewardItem::PlayContentAnimImmediate() {
    // A tween still running would overwrite the pose set below.
    StopTweens();
    eng::Transform* t = Content();
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalScale(glm::vec3(1.0f));
}

void RewardItem::ActivieEffect(bool active) {
    if (auto* go = particl.Get()) go->SetActive(active);
}

// Keeps tweens from moving the content of a disabled cell.
void RewardItem::OnDisable() {
    StopTweens();
    ABehaviour::Component::OnDisable();
}

// Keeps no handles, so the children are looked up on each call.
void RewardSmallItem::Init(const RewardInfo& info) {
    eng::GameObject* root = GetGameObject();
    auto image = Find<eng::ui::Image>(root, "Icon");
    const int id = info.id;
    LoadIcon(image, id, false, [] { return true; });
    if (auto num = Find<eng::ui::Text>(root, "Num")) num->SetText(ItemController::instance().GetItemCountDesc(id, info.count));
}

}  // namespace Orvane
