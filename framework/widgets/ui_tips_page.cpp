/*
 * Fills and times three self-contained notices: a floating toast, a notice with a close button,
 * and a collection notice that closes after two seconds. For each page, InitEvent finds the child
 * widgets and keeps weak handles to them, then InitView reads the payload from Data() and fills
 * them, so InitEvent has to run first. Tween, click and load callbacks can outlive a page or
 * widget, so they hold weak handles and check them on every run. DestroyView of the animated pages
 * kills the tweens bound to their canvas groups.
 */
#include "framework/widgets/ui_tips_page.h"

#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/assets/res_loader.h"
#include "framework/widgets/payload.h"

namespace Orvane {

namespace tw = eng::tween;

namespace {

// A missing child or component gives an empty handle, not a failure, so code that uses the handles
// must test Get() first.
template <typename T>
eng::Weak<T> ChildComponent(eng::GameObject* root, std::string_view path) {
    eng::GameObject* child = root->FindChild(path);
    return eng::Weak<T>(child != nullptr ? child->GetComponent<T>() : nullptr);
}

// Reads and writes the alpha through a weak handle: once the group is gone the getter yields 0 and
// the setter does nothing. The group is also passed as the tween's target, which is what
// tw::Kill(group) in DestroyView goes by.
tw::Tween FadeGroup(eng::ui::CanvasGroup* group, float to, float duration) {
    eng::Weak<eng::ui::CanvasGroup> g(group);
    return tw::To<float>([g] { return g.Get() != nullptr ? g.Get()->Alpha() : 0.0f; },
                         [g](float a) {
                             if (auto* cg = g.Get()) cg->SetAlpha(a);
                         },
                         to, duration, group);
}

}  // namespace

void UITipsPage::InitEvent() {
    UIBase::InitEvent();
    canvasGroup = ChildComponent<eng::ui::CanvasGroup>(GetGameObject(), "Panel");
    text = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Text");
}

void UITipsPage::InitView() {
    UIBase::InitView();
    if (!Data().has_value()) {
        Close();
        return;
    }
    auto* group = canvasGroup.Get();
    if (group == nullptr) return;
    eng::Transform* panel = group->GetTransform();
    // A finished run leaves the panel transparent and raised to y 100, so both values are put back
    // before the sequence plays again.
    group->SetAlpha(0.0f);
    panel->SetLocalPosition(glm::vec3(0.0f));
    if (seq.IsActive()) {
        seq.Restart();
    } else {
        eng::Weak<UITipsPage> self(this);
        // With the default timings the fade in runs from 0 to 0.1 s, the text holds until 0.5 s,
        // then the rise and the fade out run together and end at 1.0 s. UITipsPage2 ends at 2.0 s.
        seq = tw::CreateSequence();
        seq.Append(FadeGroup(group, 1.0f, fadeIn_));
        seq.Insert(riseAt_, tw::LocalMoveY(panel, 100.0f, riseTime_));
        seq.Insert(riseAt_, FadeGroup(group, 0.0f, riseTime_));
        // Auto-kill is off so that the sequence stays usable after it completes and the next
        // InitView can restart it.
        seq.SetAutoKill(false).OnComplete([self] {
            if (auto* page = self.Get()) page->Close();
        });
    }
    if (auto* label = text.Get()) {
        // A payload that is not a string gives an empty line, and the toast still plays and
        // closes.
        const auto* line = PayloadAs<std::string>(Data());
        label->SetText(line != nullptr ? *line : std::string());
    }
}

void UITipsPage::DestroyView() {
    UIBase::DestroyView();
    seq.Kill(false);
    // Emptying the handle makes the next InitView build a new sequence.
    seq = {};
    if (auto* group = canvasGroup.Get()) {
        tw::Kill(group);
        tw::Kill(group->GetTransform());
    }
}

void UITipsConfirmPage::InitEvent() {
    UIBase::InitEvent();
    text = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Name");
    desc = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Desc");
    closeBtn = ChildComponent<AButton>(GetGameObject(), "Panel/CloseBtn");
    if (auto* btn = closeBtn.Get()) {
        eng::Weak<UITipsConfirmPage> self(this);
        btn->SetClickCallback([self] {
            if (auto* page = self.Get()) page->OnCloseBtnClick();
        });
    }
}

void UITipsConfirmPage::InitView() {
    UIBase::InitView();
    const auto* payload = PayloadAs<UITipsConfirmPageVo>(Data());
    // The page keeps its own copy. With a payload of another type vo is null, both texts are blank
    // and the button closes without a callback.
    vo = payload != nullptr ? std::make_shared<UITipsConfirmPageVo>(*payload) : nullptr;
    if (auto* t = text.Get()) t->SetText(vo ? vo->title : std::string());
    if (auto* d = desc.Get()) d->SetText(vo ? vo->desc : std::string());
}

// Reads the current Data() rather than the copy in vo, and gives null when that holds another
// type.
const UITipsConfirmPageVo* UITipsConfirmPage::Payload() const {
    return PayloadAs<UITipsConfirmPageVo>(Data());
}

void UITipsConfirmPage::OnCloseBtnClick() {
    // The local pointer keeps the payload alive through Close, and no member is read afterwards,
    // so the callback runs even if closing changes vo.
    auto shown = vo;
    Close();
    if (shown && shown->OnClosed) shown->OnClosed();
}

void UITipsCollectionPage::InitEvent() {
    UIBase::InitEvent();
    maskCg = ChildComponent<eng::ui::CanvasGroup>(GetGameObject(), "Mask");
    iconImg = ChildComponent<eng::ui::Image>(GetGameObject(), "Panel/Image");
    title = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Name");
    desc = ChildComponent<eng::ui::Text>(GetGameObject(), "Panel/Desc");
}

void UITipsCollectionPage::InitView() {
    UIBase::InitView();
    const auto* payload = PayloadAs<UITipsCollectionPageVo>(Data());
    if (payload == nullptr) {
        // Nothing to tell (or not a collection notice): show nothing.
        Close();
        return;
    }
    vo = std::make_shared<UITipsCollectionPageVo>(*payload);
    if (auto* mask = maskCg.Get()) {
        mask->SetAlpha(0.0f);
        FadeGroup(mask, 0.5f, 0.2f);
    }
    eng::Weak<UITipsCollectionPage> self(this);
    // The load may finish after the page is gone, so the callback owns a copy of the name. A null
    // atlas leaves the image as it was.
    const std::string icon = vo->iconPath;
    ResLoader::LoadSpriteAtlasCollection(
        [self, icon](const std::shared_ptr<eng::assets::SpriteAtlas>& atlas) {
            auto* page = self.Get();
            auto* image = page != nullptr ? page->iconImg.Get() : nullptr;
            if (image == nullptr || atlas == nullptr) return;
            image->SetSpriteName("Collection/" + icon);
        });
    if (auto* t = title.Get()) t->SetText(vo->title);
    if (auto* d = desc.Get()) d->SetText(vo->desc);
    DelayClose();
}

void UITipsCollectionPage::DelayClose() {
    eng::Weak<UITipsCollectionPage> self(this);
    tw::DelayedCall(
        2.0f,
        [self] {
            auto* page = self.Get();
            if (page == nullptr) return;
            // The backdrop is cleared in one step before the page starts to slide out.
            if (auto* mask = page->maskCg.Get()) mask->SetAlpha(0.0f);
            page->Close(true, PopupType::LeftToRight);
            if (page->vo && page->vo->OnClosed) page->vo->OnClosed();
        },
        false, this);
}

void UITipsCollectionPage::DestroyView() {
    UIBase::DestroyView();
    if (auto* mask = maskCg.Get()) {
        tw::Kill(mask);
        tw::Kill(mask->GetTransform());
    }
}

}  // namespace Orvane
