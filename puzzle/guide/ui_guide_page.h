#pragma once

#include <functional>

#include "engine/core/weak.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/ui/ui_base.h"
#include "framework/widgets/a_button.h"

namespace eng {
class Camera;
namespace ui {
class UiCamera;
}
}  // namespace eng

namespace Orvane {

struct UIGuidePageVo {
    // Runs each time the page has been set up; the step starts its own set-up from it.
    std::function<void()> openCallBack;
    std::function<void()> closeCallBack;
};

// The sheet every tutorial step draws on: a pointing finger that follows a nail of the
// model or a button, the turn and pinch gesture fingers, a full-screen mask, the Easter
// text box and a continue button. It only places things; the steps switch them.
class UIGuidePage : public UIBase {
public:
    UIGuidePage() = default;
    UIGuidePage(const UIGuidePage&) = default;

    // Where the finger's tip sits against the point it shows.
    static constexpr float kFingerOffsetX = -10.0f;
    static constexpr float kFingerOffsetY = 8.0f;
    static constexpr float kEasterPopSeconds = 0.25f;
    // the gestures' little motions: a tap, a sideways drag, a pinch
    static constexpr float kTapSeconds = 0.45f;
    static constexpr float kDragSeconds = 0.8f;
    static constexpr float kDragReach = 70.0f;
    static constexpr float kPinchSeconds = 0.7f;

    void InitEvent() override;
    void InitView() override;
    void Update() override;
    void OnDisable() override;

    void SetFingerFollow3D(eng::Transform* target, bool isRev);
    void SetFingerFollow2D(eng::Transform* target, bool isRev);
    void ActiveRoll(bool active);
    void ActiveMask(bool active);
    void ActiveContinue(bool active);
    void ActiveFingerRotate(bool active);
    void ActiveFingerScale(bool active);
    void SetEasterDesc(int id);
    void SetEasterPosY(float posY);
    void OnClickContinue();

    eng::Transform* Mask() const { return mask.Get(); }
    eng::ui::RectTransform* FingerTran() const { return fingerTran.Get(); }
    eng::GameObject* FingerRotate() const { return fingerRotateTran ? fingerRotateTran->GetGameObject() : nullptr; }
    eng::GameObject* FingerScale() const { return fingerScaleTran ? fingerScaleTran->GetGameObject() : nullptr; }
    eng::GameObject* EasterBox() const { return easterTrans ? easterTrans->GetGameObject() : nullptr; }
    eng::ui::Text* EasterDesc() const { return easterDesc.Get(); }
    eng::Transform* EasterDescBg() const { return easterDescBg.Get(); }
    AButton* ContinueBtn() const { return continueBtn.Get(); }
    eng::ui::Image* HandImage() const { return handImage.Get(); }

private:
    void PlaceFinger();
    // Shows the finger at its target, tapping in place.
    void ShowTappingFinger(bool isRev);
    void PlaceOn3D(eng::Transform* target);
    void PlaceOn2D(eng::Transform* target);
    eng::Camera* ProjectionCamera() const;
    void StopGestures();

    eng::Weak<eng::ui::RectTransform> fingerTran, fingerRotateTran, fingerScaleTran, fingerParentTran;
    eng::Weak<eng::ui::Image> handImage;
    eng::Weak<eng::GameObject> ring;  // the tip's ring under the hand
    eng::Weak<eng::ui::UiCamera> uiCamera;
    eng::Weak<eng::Camera> mainCamera;
    eng::Weak<eng::Transform> mask, easterTrans, easterDescBg;
    eng::Weak<eng::ui::Text> easterDesc;
    eng::Weak<AButton> continueBtn;
    glm::vec3 handRest_{0.0f}, rotateRest_{0.0f};
    UIGuidePageVo vo;
    eng::Weak<eng::Transform> fingerFollowTarget2D, fingerFollowTarget3D;
};

}  // namespace Orvane
