/*
 * Moves objects by tweens or by a formula evaluated each frame. The punch, wiggle and bob take a
 * rest pose from the object and return to it, so that pose must be right when it is read: at Start
 * for the punch, at the first build for the two looping sequences. Those sequences are built once,
 * paused on disable and killed on destroy. The corner drift is a chain instead, in which the end
 * of each leg picks the next target and starts a new tween.
 */
#include "framework/widgets/motion_widgets.h"

#include <cmath>

#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/system/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"

namespace Orvane {

namespace tw = eng::tween;

// Until this has run, ResetData applies the field defaults: position zero, scale 1 and no
// rotation.
void PressEffect::Start() {
    eng::Transform* t = GetTransform();
    _defaultPos = t->LocalPosition();
    _defaultScale = t->LocalScale();
    _defaultEuler = t->LocalEulerAngles();
}

void PressEffect::ResetData() {
    eng::Transform* t = GetTransform();
    t->SetLocalPosition(_defaultPos);
    t->SetLocalScale(_defaultScale);
    t->SetLocalEulerAngles(_defaultEuler);
}

// The kill comes first, as a tween still running would overwrite the restored pose on its next
// step.
void PressEffect::Effect() {
    tw::Kill(GetTransform(), false);
    ResetData();
}

void PressEffect::Effect4() {
    Effect();
    tw::PunchScale(GetTransform(), {0.2f, 0.2f, 0.0f}, 0.4f, 12, 0.5f);
}

// The scale, angles and timing fields are read when the sequence is built; changing them later
// does not alter a live sequence. With the default times the scale rests until 0.3 s, swells until
// 0.6, holds until 0.9, shrinks until 1.2 and rests until 3.2.
void ShakeTips::Play() {
    if (seq.IsActive()) {
        seq.Play();
        return;
    }
    eng::Transform* t = GetTransform();
    const glm::vec3 s0 = t->LocalScale();
    const glm::vec3 e = t->LocalEulerAngles();
    const float d = downTime;
    const float u = upTime;
    const glm::vec3 big = s0 + glm::vec3(scaleoffset);
    auto rot = [t, e](float z, float duration) {
        return tw::LocalRotate(t, {e.x, e.y, z}, duration, tw::RotateMode::FastBeyond360);
    };
    const float a = e.z;
    const float th = angleoffset;
    seq = tw::CreateSequence();
    seq.Insert(0, tw::Scale(t, s0, d));
    seq.Insert(0, rot(a, d / 2));
    seq.Insert(d / 2, rot(a + th, u / 2));
    seq.Insert(d, tw::Scale(t, big, u));
    seq.Insert(d, rot(a - th, u / 2));
    seq.Insert(d + u / 2, rot(a + th, u / 2));
    seq.Insert(d + u, tw::Scale(t, big, u));
    seq.Insert(d + u, rot(a - th, u / 2));
    seq.Insert(1.5f * d + u, rot(a + th, u / 2));
    seq.Insert(d + 2 * u, tw::Scale(t, s0, d));
    seq.Insert(2 * d + u, rot(a, d / 2));
    // Scaling from s0 to s0 shows no movement; it lengthens the cycle by delayTime before the next
    // loop.
    seq.Insert(2 * d + 2 * u, tw::Scale(t, s0, delayTime));
    seq.SetLoops(-1);
}

void ShakeTips::Pause() {
    seq.Pause();
}

void ShakeTips::OnEnable() {
    if (autoPlay) Play();
}

void ShakeTips::OnDisable() {
    Pause();
}

// The sequence loops without end on a raw transform pointer, so it must not outlive the object.
void ShakeTips::OnDestroy() {
    seq.Kill(false);
    seq = {};
}

void UpDownYoyo::OnEnable() {
    if (seq.IsActive()) {
        seq.Play();
        return;
    }
    auto* rect = dynamic_cast<eng::ui::RectTransform*>(GetTransform());
    if (rect == nullptr) return;
    // The base y is read at the first enable and kept. A later enable resumes around the old
    // height even if the rect was moved meanwhile.
    const float y0 = rect->AnchoredPosition().y;
    seq = tw::CreateSequence();
    seq.Append(eng::ui::tweens::AnchorPosY(rect, y0 + offset, upTime));
    seq.Append(eng::ui::tweens::AnchorPosY(rect, y0, downTime));
    seq.SetLoops(-1);
}

void UpDownYoyo::OnDisable() {
    seq.Pause();
}

void UpDownYoyo::OnDestroy() {
    seq.Kill(false);
    seq = {};
}

void UIRandomMovement::Start() {
    rectTransform = eng::Weak<eng::ui::RectTransform>(dynamic_cast<eng::ui::RectTransform*>(GetTransform()));
    auto* rect = rectTransform.Get();
    if (rect == nullptr) return;
    startPosition = rect->AnchoredPosition();
    // Corner 0 is the minimum of both axes and the others follow around the box. With the defaults
    // it lies at the start position plus (-3, -3).
    vector2s = {startPosition + glm::vec2(minX, minY), startPosition + glm::vec2(maxX, minY),
                startPosition + glm::vec2(maxX, maxY), startPosition + glm::vec2(minX, maxY)};
    GenerateNewTargetPosition();
}

void UIRandomMovement::GenerateNewTargetPosition() {
    // Returning here ends the chain, because no new leg means no further completion callback;
    // StartMove begins it again.
    if (!GetGameObject()->ActiveInHierarchy() || !canMove) return;
    if (index != 0) {
        index = 0;
    } else {
        int next = 0;
        while (next == 0) next = eng::random::Shared().Range(0, 4);
        index = next;
    }
    targetPosition = vector2s[static_cast<std::size_t>(index)];
    MoveTowardsTarget();
}

void UIRandomMovement::MoveTowardsTarget() {
    auto* rect = rectTransform.Get();
    // A speed of zero would never arrive: stand still.
    if (rect == nullptr || moveSpeed <= 0.0f) return;
    const glm::vec2 here = rect->AnchoredPosition();
    // The time comes from the straight distance to the target, not from the path through the start
    // position. From corner 0 to corner 1 it is 6 / 2 = 3 s.
    const float duration = glm::length(targetPosition - here) / moveSpeed;
    // The tween may finish after this component is gone, so the callback holds a weak reference.
    eng::Weak<UIRandomMovement> self(this);
    tw::LocalPath(rect,
                  {glm::vec3(here, 0.0f), glm::vec3(startPosition, 0.0f), glm::vec3(targetPosition, 0.0f)},
                  duration, 10)
        .SetEase(eng::Ease::Linear)
        .OnComplete([self] {
            if (auto* m = self.Get()) m->GenerateNewTargetPosition();
        });
}

void UIRandomMovement::StopMove() {
    tw::Pause(GetTransform());
    tw::Kill(GetTransform());
    canMove = false;
    SetEnabled(false);
}

void UIRandomMovement::StartMove() {
    SetEnabled(true);
    // Must be set before the next call, which returns at once while canMove is false.
    canMove = true;
    GenerateNewTargetPosition();
}

void Floating::Awake() {
    originPos = GetTransform()->LocalPosition();
    originRotation = GetTransform()->EulerAngles();
    auto& rng = eng::random::Shared();
    // An empty list gives a fixed 0.8 and a single entry gives that value. About half the objects
    // then run backwards, so neighbours do not move in step.
    const float lo = speeds.size() > 0 ? speeds[0] : 0.8f;
    const float hi = speeds.size() > 1 ? speeds[1] : lo;
    speed = rng.Range(lo, hi);
    if (rng.Value() < 0.5f) speed = -speed;
}

void Floating::Update() {
    // Each position is worked out from the stored origin, so errors do not build up. At t = 0 the
    // cosines already shift y and z by 0.2 with the default fields.
    t += eng::Time::DeltaTime() * speed;
    GetTransform()->SetLocalPosition(
        originPos + range * glm::vec3(aX * std::sin(wX * t), aY * std::cos(wY * t), aZ * std::cos(wZ * t)));
    if (wX2 != 0 || wY2 != 0 || wZ2 != 0) {
        GetTransform()->SetEulerAngles(
            {20 * aX2 * std::cos(wX2 * t), 20 * aY2 * std::cos(wY2 * t), 20 * aZ2 * std::cos(wZ2 * t)});
    }
}

}  // namespace Orvane
