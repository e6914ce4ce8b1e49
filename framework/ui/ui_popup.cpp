/*
 * Plays a page's enter or exit motion by putting a transform into a start pose, where the chosen
 * case has one, and running one tween from there. Each call first checks the page and the type,
 * answers None at once, then picks a single case and lets Finish attach the ease and the callback.
 * The motion goes on after the call returns, so work that must wait for its end belongs in the
 * callback. The overloads without a type argument take it from the page's UiData.
 */
#include "framework/ui/ui_popup.h"

#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/ui_base.h"

namespace Orvane {
namespace {

using eng::tween::Ease;

// Turns away a value outside 0 to 6, such as -1 or 7 cast from data, before the page's transform
// is touched.
bool Known(PopupType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 6;
}

// The callback is moved into the tween. An empty one is not attached, since calling an empty
// std::function throws.
void Finish(eng::tween::Tween tween, Ease ease, std::function<void()> complete) {
    tween.SetEase(ease);
    if (complete) tween.OnComplete(std::move(complete));
}

}  // namespace

void UIPopup::AddPopup(UIBase* ui, std::function<void()> complete) {
    // Without UiData there is no type to read, so the call ends here and the callback does not
    // run.
    if (ui == nullptr || !ui->UiData) return;
    AddPopup(ui, ui->UiData->PopupType, std::move(complete));
}

void UIPopup::AddPopup(UIBase* ui, PopupType type, std::function<void()> complete) {
    if (ui == nullptr || !Known(type)) return;
    if (type == PopupType::None) {
        if (complete) complete();
        return;
    }
    eng::Transform* root = ui->GetTransform();
    eng::Transform* target = root->Find("Panel");
    if (target == nullptr) target = root;
    // Read before anything moves: with no "Panel" the target is the root itself, and setX or setY
    // would overwrite the value. A root at x 0 is then put at -1000 and slides back to 0.
    glm::vec3 end = root->LocalPosition();
    // Replaces one coordinate and keeps the other two, so a sideways slide leaves height and depth
    // alone.
    auto setX = [target](float x) {
        glm::vec3 p = target->LocalPosition();
        target->SetLocalPosition({x, p.y, p.z});
    };
    auto setY = [target](float y) {
        glm::vec3 p = target->LocalPosition();
        target->SetLocalPosition({p.x, y, p.z});
    };
    switch (type) {
        case PopupType::MinToMax:
            // OutBack overshoots its end value, so the scale climbs from 0.1 to slightly above 1
            // and then settles at 1.
            target->SetLocalScale(glm::vec3(0.1f));
            Finish(eng::tween::Scale(target, 1.0f, 0.25f), Ease::OutBack, std::move(complete));
            break;
        case PopupType::MaxToMin:
            target->SetLocalScale(glm::vec3(3.0f));
            Finish(eng::tween::Scale(target, 1.0f, 0.25f), Ease::OutBack, std::move(complete));
            break;
        case PopupType::LeftToRight:
            setX(-1000.0f);
            Finish(eng::tween::LocalMoveX(target, end.x, 0.5f), Ease::OutSine, std::move(complete));
            break;
        case PopupType::RightToLeft:
            setX(1000.0f);
            Finish(eng::tween::LocalMoveX(target, end.x, 0.5f), Ease::OutSine, std::move(complete));
            break;
        case PopupType::TopToBottom:
            setY(1000.0f);
            Finish(eng::tween::LocalMoveY(target, end.y, 0.25f), Ease::OutSine, std::move(complete));
            break;
        case PopupType::BottomToTop:
            setY(-1000.0f);
            Finish(eng::tween::LocalMoveY(target, end.y, 0.25f), Ease::OutSine, std::move(complete));
            break;
        default:
            break;
    }
}

void UIPopup::RemovePopup(UIBase* ui, PopupType type, std::function<void()> complete) {
    if (ui == nullptr || !Known(type)) return;
    if (type == PopupType::None) {
        if (complete) complete();
        return;
    }
    eng::Transform* root = ui->GetTransform();
    switch (type) {
        case PopupType::MinToMax:
            // Forces the start scale, so the shrink begins at 1 whatever the root's scale was.
            // InBack first swells a little, then drops to 0.
            root->SetLocalScale(glm::vec3(1.0f));
            Finish(eng::tween::Scale(root, 0.0f, 0.25f), Ease::InBack, std::move(complete));
            break;
        case PopupType::MaxToMin:
            root->SetLocalScale(glm::vec3(3.0f));
            Finish(eng::tween::Scale(root, 0.0f, 0.25f), Ease::InBack, std::move(complete));
            break;
        case PopupType::LeftToRight:
            // The exit carries on in the direction of the entry: LeftToRight came in from -1000
            // and leaves towards 1000. It starts from the root's present x.
            Finish(eng::tween::LocalMoveX(root, 1000.0f, 0.25f), Ease::InSine, std::move(complete));
            break;
        case PopupType::RightToLeft:
            Finish(eng::tween::LocalMoveX(root, -1000.0f, 0.25f), Ease::InSine, std::move(complete));
            break;
        case PopupType::TopToBottom:
            Finish(eng::tween::LocalMoveY(root, -1000.0f, 0.25f), Ease::InBack, std::move(complete));
            break;
        case PopupType::BottomToTop:
            Finish(eng::tween::LocalMoveY(root, 1000.0f, 0.25f), Ease::InBack, std::move(complete));
            break;
        default:
            break;
    }
}

void UIPopup::RemovePopup(UIBase* ui, std::function<void()> complete) {
    if (ui == nullptr || !ui->UiData) return;
    PopupType type = ui->UiData->PopupType;
    if (!Known(type)) return;
    if (type == PopupType::None) {
        if (complete) complete();
        return;
    }
    eng::Transform* root = ui->GetTransform();
    // Taken before the jump below, because it supplies both the unchanged coordinates and the x at
    // which a sideways slide ends.
    glm::vec3 p = root->LocalPosition();
    // Stays 0 when the root is no rect. With a parent 1080 wide, LeftToRight jumps to x -1080 and
    // tweens to p.x.
    float parentWidth = 0.0f;
    if (auto* rect = eng::ui::AsRect(root)) parentWidth = rect->ParentRect().width;
    switch (type) {
        case PopupType::MinToMax:
        case PopupType::MaxToMin:
            // Scaling needs no parent size, so the overload with an explicit type does the whole
            // job.
            RemovePopup(ui, type, std::move(complete));
            break;
        case PopupType::LeftToRight:
        case PopupType::RightToLeft:
            root->SetLocalPosition({type == PopupType::LeftToRight ? -parentWidth : parentWidth, p.y, p.z});
            Finish(eng::tween::LocalMoveX(root, p.x, 0.25f), Ease::InSine, std::move(complete));
            break;
        case PopupType::BottomToTop:
        case PopupType::TopToBottom:
            root->SetLocalPosition({p.x, type == PopupType::BottomToTop ? 1000.0f : -1000.0f, p.z});
            Finish(eng::tween::LocalMoveY(root, 0.0f, 0.25f), Ease::InBack, std::move(complete));
            break;
        default:
            break;
    }
}

}  // namespace Orvane
