/*
 * Fills a bubble with one cell per known reward, places it and pops it in. Play frees all pooled
 * cells, takes them back one at a time and starts the scale tween; the tween's end sets canTouch,
 * and from then on Update closes the bubble at the next press. Closing only deactivates the
 * object, so the cells stay for the next Play.
 */
#include "framework/widgets/bubble_item_reward.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/template/fields.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "framework/widgets/widget_ports.h"

namespace Orvane {

namespace tw = eng::tween;

void BubbleItemReward::OnCloned(const eng::ObjectRemap& remap) {
    eng::tmpl::RemapFields(*this, remap);
}

void BubbleItemReward::Awake() {
    ABehaviour::Awake();
    if (auto* t = template_.Get()) t->SetActive(false);
}

// An inactive cell counts as free, so the caller must activate the one it gets before asking
// again, or it would receive the same cell twice. The result is null when a new cell is needed and
// the template is gone.
eng::GameObject* BubbleItemReward::TakeCell() {
    for (auto& c : pool) {
        auto* go = c.Get();
        if (go != nullptr && !go->ActiveSelf()) return go;
    }
    auto* tmpl = template_.Get();
    if (tmpl == nullptr) return nullptr;
    eng::Transform* parent = content.Get();
    auto* cell = eng::Instantiate(*tmpl, parent != nullptr ? parent->GetGameObject() : GetGameObject());
    pool.emplace_back(cell);
    return cell;
}

void BubbleItemReward::Play(const std::vector<RewardInfo>& rewardInfo, const glm::vec3& pos) {
    if (rewardInfo.empty()) return;
    for (auto& c : pool) {
        if (auto* go = c.Get()) go->SetActive(false);
    }
    ItemShelf& shelf = WidgetPorts::Get<ItemShelf>();
    for (const RewardInfo& reward : rewardInfo) {
        // The callers list only items of the item table; an unknown one is left out.
        if (!shelf.ItemRowExists(reward.id)) continue;
        eng::GameObject* cell = TakeCell();
        if (cell == nullptr) break;
        cell->SetActive(true);
        // The icon may arrive after the cell is destroyed, so the callback looks it up again
        // through a weak handle.
        eng::Weak<eng::GameObject> weakCell(cell);
        shelf.LoadItemIcon(
            reward.id,
            [weakCell](const std::string& sprite) {
                auto* go = weakCell.Get();
                auto* icon = go != nullptr ? go->FindChild("Icon") : nullptr;
                auto* image = icon != nullptr ? icon->GetComponent<eng::ui::Image>() : nullptr;
                if (image != nullptr) image->SetSpriteName(sprite);
            },
            false);
        if (auto* num = cell->FindChild("Num")) {
            if (auto* label = num->GetComponent<eng::ui::Text>()) {
                label->SetText(shelf.ItemCountDesc(reward.id, reward.count));
            }
        }
    }
    GetTransform()->SetPosition(pos);
    GetGameObject()->SetActive(true);
    // An earlier pop still running would fight the new one over the scale.
    tw::Kill(GetTransform());
    GetTransform()->SetLocalScale(glm::vec3(0.0f));
    eng::Weak<BubbleItemReward> self(this);
    popTween =
        tw::Scale(GetTransform(), glm::vec3(1.0f), 0.25f).SetEase(eng::Ease::OutBack).OnComplete([self] {
            if (auto* b = self.Get()) b->canTouch = true;
        });
    // Blocks closing during the 0.25 s pop, so the press that opened the bubble cannot also close
    // it.
    canTouch = false;
}

void BubbleItemReward::Update() {
    if (canTouch && eng::input::PrimaryPointer().pressedThisFrame) Close();
}

void BubbleItemReward::OnDisable() {
    popTween.Complete();
}

void BubbleItemReward::Close() {
    GetGameObject()->SetActive(false);
}

}  // namespace Orvane
