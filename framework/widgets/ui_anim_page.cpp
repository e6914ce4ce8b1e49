/*
 * Grows the listed parts of a page from nothing to full size one by one, and lets the button first
 * cut that short and then close the page. InitEvent gathers the transforms before InitView zeroes
 * them and starts the sequence. The flag isSeqComplete, set by the sequence's end or by a tap,
 * decides what OnBtnClick does.
 */
#include "framework/widgets/ui_anim_page.h"

#include "engine/tween/transform_tweens.h"
#include "engine/ui/text.h"

namespace Orvane {

namespace tw = eng::tween;

void UIAnimPage_1::InitEvent() {
    UIBase::InitEvent();
    UpdateTranform();
    if (auto* go = GetGameObject()->FindChild("ContinueBtn"))
        button = eng::Weak<AButton>(go->GetComponent<AButton>());
    if (auto* btn = button.Get()) {
        eng::Weak<UIAnimPage_1> self(this);
        btn->SetClickCallback([self] {
            if (auto* page = self.Get()) page->OnBtnClick();
        });
    }
}

void UIAnimPage_1::UpdateTranform() {
    scaleTrans.clear();
    for (const char* path :
         {"Panel/Title", "Panel/Item1", "Panel/Arraw1", "Panel/Item2", "Panel/Arraw2", "Panel/Item3"}) {
        eng::GameObject* go = GetGameObject()->FindChild(path);
        scaleTrans.emplace_back(go != nullptr ? go->GetTransform() : nullptr);
    }
    eng::GameObject* btn = GetGameObject()->FindChild("ContinueBtn");
    auto* label = btn != nullptr ? btn->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
    scaleTrans.emplace_back(label != nullptr ? label->GetTransform() : nullptr);
}

void UIAnimPage_1::InitView() {
    UIBase::InitView();
    for (auto& t : scaleTrans) {
        if (auto* tr = t.Get()) tr->SetLocalScale(glm::vec3(0.0f));
    }
    isSeqComplete = false;
    if (seq.IsActive()) {
        seq.Restart();
    } else {
        seq = tw::CreateSequence();
        bool first = true;
        for (auto& t : scaleTrans) {
            auto* tr = t.Get();
            if (tr == nullptr) continue;
            // Each part after the first starts 0.6 s after the one before it; with all seven
            // found, the last starts at 3.6 s and ends at 4.1 s.
            if (!first) seq.AppendInterval(0.1f);
            seq.Append(tw::Scale(tr, glm::vec3(1.0f), 0.5f).SetEase(eng::Ease::OutBack));
            first = false;
        }
        eng::Weak<UIAnimPage_1> self(this);
        // Without auto-kill the finished sequence stays active, so the next InitView can restart
        // it.
        seq.SetAutoKill(false).OnComplete([self] {
            if (auto* page = self.Get()) page->isSeqComplete = true;
        });
    }
    clickCount = 0;
}

void UIAnimPage_1::OnBtnClick() {
    ++clickCount;
    if (isSeqComplete) {
        Close();
        return;
    }
    isSeqComplete = true;
    seq.Complete();
    seq.Kill(false);
    // An emptied handle is not active, so the next InitView builds a new sequence.
    seq = {};
}

void UIAnimPage_1::Close() {
    UIBase::Close();
    seq.Pause();
}

void UIAnimPage_1::DestroyView() {
    UIBase::DestroyView();
    seq.Kill(false);
    seq = {};
}

}  // namespace Orvane
