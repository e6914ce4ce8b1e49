/*
 * Draws the tutorial's pointers over the game: a tapping finger that follows a scene object or a
 * UI element, looping turn and pinch hands, a mask, a text bubble and a continue button. InitEvent
 * looks the parts up by path and notes their rest positions, and InitView returns them to a plain
 * hidden state at each showing before it calls the opener back. From then on the caller switches
 * on what its step needs, while Update keeps the finger on its target. The gestures are endless
 * tweens, so they are killed and their parts put back at rest before a restart and when the page
 * is disabled.
 */
#include "puzzle/guide/ui_guide_page.h"

#include <memory>

#include "data/startup/game_manager.h"
#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/transform_extension.h"
#include "framework/lang/language_manager.h"
#include "framework/ui/ui_root.h"
#include "puzzle/level/level_controller.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/pages/child_lookup.h"

namespace Orvane {
namespace {

// Gives null for a path the template lacks; the methods below check their parts, so a missing one
// just does not show.
eng::ui::RectTransform* RectAt(eng::GameObject* go, const char* path) {
    eng::GameObject* child = go->FindChild(path);
    return child != nullptr ? eng::ui::AsRect(child->GetTransform()) : nullptr;
}

eng::Transform* TransformAt(eng::GameObject* go, const char* path) {
    eng::GameObject* child = go->FindChild(path);
    return child != nullptr ? child->GetTransform() : nullptr;
}

void Show(eng::Transform* t, bool active) {
    if (t != nullptr) t->GetGameObject()->SetActive(active);
}

}  // namespace

void UIGuidePage::InitEvent() {
    UIBase::InitEvent();
    eng::GameObject* go = GetGameObject();
    fingerTran = RectAt(go, "Panel/Finger");
    fingerRotateTran = RectAt(go, "Panel/FingerRotate");
    fingerScaleTran = RectAt(go, "Panel/FingerScale");
    if (fingerTran) {
        fingerParentTran = eng::ui::AsRect(fingerTran->GetParent());
        handImage = FindChildComponent<eng::ui::Image>(fingerTran->GetGameObject(), "Step1");
        // Read before any tween has moved the hand. Taken later, it could catch the hand in the
        // middle of a tap, and the rest position would drift.
        if (handImage) handRest_ = handImage->GetTransform()->LocalPosition();
        ring = fingerTran->GetGameObject()->FindChild("Ring");
    }
    if (fingerRotateTran) rotateRest_ = fingerRotateTran->LocalPosition();
    mask = TransformAt(go, "Panel/Mask");
    easterTrans = TransformAt(go, "Panel/EasterGuide");
    easterDescBg = TransformAt(go, "Panel/EasterGuide/DescBg");
    easterDesc = FindChildComponent<eng::ui::Text>(go, "Panel/EasterGuide/DescBg/Desc");
    continueBtn = FindChildComponent<AButton>(go, "Panel/ContinueBtn");
    if (GameManager* gm = GameManager::Instance()) {
        uiCamera = gm->UICamera();
        mainCamera = gm->MainCamera();
    }
    // Without a camera from the game manager, the one of the UI root above this page is used. The
    // main camera has no such fallback here.
    if (!uiCamera) {
        if (UIRoot* root = go->GetComponentInParent<UIRoot>(true)) uiCamera = root->UICamera();
    }
}

void UIGuidePage::InitView() {
    UIBase::InitView();
    // The pointer form of any_cast gives null for data of another type instead of throwing, and vo
    // then keeps what it held.
    if (const auto* payload = std::any_cast<UIGuidePageVo>(&Data())) vo = *payload;
    StopGestures();
    Show(fingerTran.Get(), false);
    Show(fingerRotateTran.Get(), false);
    Show(fingerScaleTran.Get(), false);
    Show(easterTrans.Get(), false);
    if (continueBtn) {
        continueBtn->GetGameObject()->SetActive(false);
        continueBtn->SetClickCallback([this] { OnClickContinue(); });
    }
    ActiveRoll(true);
    ActiveMask(false);
    // Called last, so that whatever the callback switches on is not hidden again by the clearing
    // above.
    if (vo.openCallBack) vo.openCallBack();
}

void UIGuidePage::Update() { PlaceFinger(); }

void UIGuidePage::OnDisable() {
    // The bubble's pop is not one of the gestures, so StopGestures does not cover it.
    if (easterDescBg) eng::tween::Kill(easterDescBg.Get());
    StopGestures();
    UIBase::OnDisable();
}

void UIGuidePage::SetFingerFollow3D(eng::Transform* target, bool isRev) {
    // The two targets exclude each other. PlaceFinger looks at the 3D one first, so one left set
    // would win over a later 2D target.
    fingerFollowTarget2D = nullptr;
    fingerFollowTarget3D = target;
    ShowTappingFinger(isRev);
}

void UIGuidePage::SetFingerFollow2D(eng::Transform* target, bool isRev) {
    fingerFollowTarget3D = nullptr;
    fingerFollowTarget2D = target;
    ShowTappingFinger(isRev);
}

void UIGuidePage::ShowTappingFinger(bool isRev) {
    if (!fingerTran) return;
    fingerTran->GetGameObject()->SetActive(true);
    fingerTran->SetLocalScale({isRev ? -1.0f : 1.0f, 1.0f, 0.0f});
    // Places the finger at once instead of waiting for Update, so it does not appear at its old
    // spot first.
    PlaceFinger();
    if (handImage) {
        eng::Transform* hand = handImage->GetTransform();
        eng::tween::Kill(hand);
        // A killed tween leaves the hand where it was. Starting from there, say halfway at (4, -8)
        // from rest, the loop would swing only between that point and (8, -16), so it is put back
        // at rest first.
        hand->SetLocalPosition(handRest_);
        eng::tween::LocalMove(hand, handRest_ + glm::vec3(8.0f, -16.0f, 0.0f), kTapSeconds)
            .SetEase(eng::tween::Ease::InOutSine)
            .SetLoops(-1, eng::tween::LoopType::Yoyo);
    }
}

// Killing a tween stops it at its current value, so each part is also set back to its rest
// position, or to scale 1 for the pinch hand.
void UIGuidePage::StopGestures() {
    if (handImage) {
        eng::tween::Kill(handImage->GetTransform());
        handImage->GetTransform()->SetLocalPosition(handRest_);
    }
    if (fingerRotateTran) {
        eng::tween::Kill(fingerRotateTran.Get());
        fingerRotateTran->SetLocalPosition(rotateRest_);
    }
    if (fingerScaleTran) {
        eng::tween::Kill(fingerScaleTran.Get());
        fingerScaleTran->SetLocalScale(glm::vec3(1.0f));
    }
}

// With neither target set the finger stays where it is.
void UIGuidePage::PlaceFinger() {
    if (fingerFollowTarget3D)
        PlaceOn3D(fingerFollowTarget3D.Get());
    else if (fingerFollowTarget2D)
        PlaceOn2D(fingerFollowTarget2D.Get());
}

eng::Camera* UIGuidePage::ProjectionCamera() const {
    // taps are cast through the level driver's camera, so the finger must be projected by it too
    if (LevelController::HasInstance()) {
        LevelManager* driver = LevelController::instance().GetLevelManager();
        if (driver != nullptr && driver->mainCamera != nullptr) return driver->mainCamera;
    }
    return mainCamera.Get();
}

// Goes from world to screen through the game camera, then from screen into the finger's parent
// rectangle through the UI camera, and adds the fixed offset. If the second step fails, the finger
// keeps its last place.
void UIGuidePage::PlaceOn3D(eng::Transform* target) {
    eng::Camera* camera = ProjectionCamera();
    if (camera == nullptr || !fingerTran || !fingerParentTran) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(target->Position());
    glm::vec2 local{0.0f};
    if (!eng::ui::ScreenPointToLocalPointInRectangle(*fingerParentTran, glm::vec2(screen), uiCamera.Get(), local))
        return;
    fingerTran->SetAnchoredPosition(local + glm::vec2(kFingerOffsetX, kFingerOffsetY));
}

void UIGuidePage::PlaceOn2D(eng::Transform* target) {
    // Both are UI objects, so the world position is copied directly, without projection or offset.
    if (fingerTran) fingerTran->SetPosition(target->Position());
}

// The ring belongs to the hand's look: left alone over a button it reads as a stray mark.
void UIGuidePage::ActiveRoll(bool active) {
    // Hides the hand by alpha and leaves its object active, so its tap goes on and it is in step
    // when shown again.
    if (handImage) handImage->SetColor({1.0f, 1.0f, 1.0f, active ? 1.0f : 0.0f});
    if (ring) ring->SetActive(active);
}

void UIGuidePage::ActiveMask(bool active) { Show(mask.Get(), active); }

void UIGuidePage::ActiveContinue(bool active) {
    if (continueBtn) continueBtn->GetGameObject()->SetActive(active);
}

void UIGuidePage::ActiveFingerRotate(bool active) {
    Show(fingerRotateTran.Get(), active);
    if (!fingerRotateTran) return;
    eng::tween::Kill(fingerRotateTran.Get());
    // Starts one kDragReach left of rest and swings to one kDragReach right of it, so the full
    // stroke is twice that length. Switching off puts the hand back at rest.
    fingerRotateTran->SetLocalPosition(rotateRest_ - glm::vec3(kDragReach, 0.0f, 0.0f));
    if (!active) {
        fingerRotateTran->SetLocalPosition(rotateRest_);
        return;
    }
    eng::tween::LocalMoveX(fingerRotateTran.Get(), rotateRest_.x + kDragReach, kDragSeconds)
        .SetEase(eng::tween::Ease::InOutSine)
        .SetLoops(-1, eng::tween::LoopType::Yoyo);
}

void UIGuidePage::ActiveFingerScale(bool active) {
    Show(fingerScaleTran.Get(), active);
    if (!fingerScaleTran) return;
    eng::tween::Kill(fingerScaleTran.Get());
    // The pinch swings between 0.8 and 1.1 and returns to 1 when off.
    fingerScaleTran->SetLocalScale(glm::vec3(active ? 0.8f : 1.0f));
    if (!active) return;
    eng::tween::Scale(fingerScaleTran.Get(), 1.1f, kPinchSeconds)
        .SetEase(eng::tween::Ease::InOutSine)
        .SetLoops(-1, eng::tween::LoopType::Yoyo);
}

void UIGuidePage::SetEasterDesc(int id) {
    Show(easterTrans.Get(), true);
    if (easterDesc) easterDesc->SetText(LanguageManager::GetLanguageTxt(id));
    if (!easterDescBg) return;
    // A text that follows quickly would otherwise have two pops driving the same scale. The bubble
    // restarts at 0.1, and OutBack carries it slightly past 1 before it settles.
    eng::tween::Kill(easterDescBg.Get());
    easterDescBg->SetLocalScale(glm::vec3(0.1f));
    eng::tween::Scale(easterDescBg.Get(), 1.0f, kEasterPopSeconds).SetEase(eng::tween::Ease::OutBack);
}

void UIGuidePage::SetEasterPosY(float posY) {
    if (easterTrans) TransformExtension::SetLocalPosY(easterTrans.Get(), posY);
}

// Only announces the press; the page does not hide the button or close itself here.
void UIGuidePage::OnClickContinue() { PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Guide_Continue); }

}  // namespace Orvane
