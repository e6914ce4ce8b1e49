/*
 * Shows one avatar frame and, inside it, the child for the current pass theme. While enabled, the
 * item listens for purchases under its instance id, and a player's own frame then picks its index
 * again from the pass state.
 */
#include "framework/widgets/skin_frame_item.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/template/fields.h"
#include "framework/widgets/pass_purchase_listeners.h"
#include "framework/widgets/widget_ports.h"

namespace Orvane {

void SkinFrameItem::OnCloned(const eng::ObjectRemap& remap) {
    eng::tmpl::RemapFields(*this, remap);
}

void SkinFrameItem::SetFrame(int index) {
    const int frames = static_cast<int>(bgTrans.size());
    if (frames == 0) return;
    // The empty list has returned by now, so the upper bound is never below 0. With three frames,
    // index 5 becomes 2.
    index = std::clamp(index, 0, frames - 1);
    const int theme = WidgetPorts::Get<PassLooks>().PassTheme();
    for (int i = 0; i < frames; ++i) {
        eng::Transform* frame = bgTrans[static_cast<std::size_t>(i)].Get();
        if (frame == nullptr) continue;
        frame->GetGameObject()->SetActive(i == index);
        // Themes count from 1: theme 2 shows child 1, and theme 0 shows none.
        for (int k = 0; k < frame->ChildCount(); ++k)
            frame->GetChild(k)->GetGameObject()->SetActive(theme == k + 1);
    }
}

void SkinFrameItem::UpdateOwn() {
    const PassLooks& pass = WidgetPorts::Get<PassLooks>();
    if (pass.IsByPassHeightAndActivatePass()) {
        SetFrame(2);
    } else {
        SetFrame(pass.IsByPassAndActivatePass() ? 1 : 0);
    }
}

void SkinFrameItem::OnBuyCharge() {
    if (isOwn) UpdateOwn();
}

void SkinFrameItem::OnEnable() {
    eng::Weak<SkinFrameItem> self(this);
    PassPurchaseListeners::Add(GetInstanceId(), [self] {
        if (auto* item = self.Get()) item->OnBuyCharge();
    });
    // Purchases made while the item was disabled were not heard, so the frame catches up here.
    if (isOwn) UpdateOwn();
}

void SkinFrameItem::OnDisable() {
    PassPurchaseListeners::Remove(GetInstanceId());
}

}  // namespace Orvane
