// The level driver's turning, pinch zoom and device shake.

#include <algorithm>
#include <cmath>

#include "data/config/global_config.h"
#include "data/config/level_rows.h"
#include "data/config/tesk_config.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "puzzle/level/level_manager.h"
#include "puzzle/objects/item_obj.h"

namespace Orvane {

namespace {

// Falls back to 5 when the config list is empty; otherwise its first entry scales the turn.
float RotateFactor() {
    const auto& info = GlobalConfig::Rotate_Info();
    return info.empty() ? 5.0f : info[0];
}

}  // namespace

bool LevelManager::IsTouchMove() const {
    return eng::input::TouchCount() == 1 && eng::input::GetTouch(0).phase == eng::input::TouchPhase::Moved;
}

// True in every frame with one finger down until a drag has begun, not just in the frame of the
// press. A finger that lands on the UI therefore starts a drag once it has slid off it.
bool LevelManager::IsTouchDown() const { return eng::input::TouchCount() == 1 && !isTouchRotate_; }

void LevelManager::ResetSlerpRotate() {
    lastTouchRotateDeltaX_ = lastTouchRotateDeltaY_ = 0.0f;
    testRatio_ = 2.0f;
}

glm::vec2 LevelManager::GetTouchPosition() const {
    return eng::input::TouchCount() == 1 ? eng::input::GetTouch(0).position : glm::vec2(0.0f);
}

// Scales the movement by the frame time and flips its sign: a factor of 5, a 0.02 s frame and a
// movement of 10 give -1 degree about y. The items' shared turn state is set even when there is no
// model.
void LevelManager::TurnModel(float xMovement) {
    if (model) model->Rotate({0.0f, 1.0f, 0.0f}, RotateFactor() * -(eng::Time::DeltaTime() * xMovement));
    ItemObj::RotateDelta() = xMovement;
    ItemObj::StartRotate() = true;
}

void LevelManager::UpdateRotate() {
    const float dt = eng::Time::DeltaTime();
    // Holding the pointer zeroes the timer, so the idle turn waits two full seconds after each
    // release.
    if (isAutoRotate_ && GlobalConfig::IsRotate() && GlobalConfig::IsAutoRotate()) {
        if (eng::input::PrimaryPointer().held) {
            autoRotateTimer_ = 0.0f;
        } else {
            autoRotateTimer_ += dt;
            if (autoRotateTimer_ >= 2.0f && model) model->Rotate({0.0f, 1.0f, 0.0f}, autoRotateSpeed_ * dt);
        }
    }
    // Cleared every frame and set again by a drag or by its carry-on; when neither does so,
    // ResetRotate below ends the drag.
    rotateFlag_ = false;
    if (GlobalConfig::IsRotate()) {
        if (IsTouchDown()) {
            if (!eng::input::IsPointerOverUi()) {
                // The first frame just notes where the finger is, so the next delta is measured
                // from there and the model does not jump.
                const glm::vec2 p = GetTouchPosition();
                touchLastPosx_ = p.x;
                touchLastPosy_ = p.y;
                isTouchRotate_ = true;
                touchRotateDeltaX_ = touchRotateDeltaY_ = 0.0f;
                lastTouchRotateDeltaX_ = lastTouchRotateDeltaY_ = 0.0f;
                testRatio_ = 2.0f;
                rotateFlag_ = true;
            }
        } else if (IsTouchMove() && isTouchRotate_) {
            const glm::vec2 p = GetTouchPosition();
            touchRotateDeltaX_ = p.x - touchLastPosx_;
            touchRotateDeltaY_ = p.y - touchLastPosy_;
            touchLastPosx_ = p.x;
            touchLastPosy_ = p.y;
            lastTouchRotateDeltaX_ = touchRotateDeltaX_;
            lastTouchRotateDeltaY_ = touchRotateDeltaY_;
            testRatio_ = 2.0f;
            if (touchRotateDeltaX_ != 0.0f) TurnModel(touchRotateDeltaX_);
            rotateFlag_ = true;
        }
    }
    // Has to follow the drag branch: it turns nothing while rotateFlag_ is set, so a frame the
    // finger has already turned is not turned a second time.
    UpdateRotateLerp();
    if (!rotateFlag_) ResetRotate();
    if (eng::input::TouchCount() == 2 && !isPlayScale_) {
        const float d = glm::length(eng::input::GetTouch(0).position - eng::input::GetTouch(1).position);
        // The first frame of a pinch has no earlier distance to compare with and just stores one;
        // measured against 0, the scale would leap.
        if (isTouchScale_) FullModelScale((d - lastTouchScaleDis_) * scaleSpeed_ * dt);
        isTouchScale_ = true;
        lastTouchScaleDis_ = d;
    } else {
        lastTouchScaleDis_ = 0.0f;
        isTouchScale_ = false;
    }
}

void LevelManager::UpdateRotateLerp() {
    if (eng::input::PrimaryPointer().pressedThisFrame) {
        ResetSlerpRotate();
    }
    if ((std::fabs(lastTouchRotateDeltaX_) <= testMinRotateSpeed_ && std::fabs(lastTouchRotateDeltaY_) <= testMinRotateSpeed_) ||
        rotateFlag_) {
        return;
    }
    lastTouchRotateDeltaX_ = std::clamp(lastTouchRotateDeltaX_, -testMaxRotateSpeed_, testMaxRotateSpeed_);
    lastTouchRotateDeltaY_ = std::clamp(lastTouchRotateDeltaY_, -testMaxRotateSpeed_, testMaxRotateSpeed_);
    // The carry-on lasts while either axis is at 0.5 or more, though x alone turns the model.
    if (std::fabs(lastTouchRotateDeltaX_) < 0.5f && std::fabs(lastTouchRotateDeltaY_) < 0.5f) {
        lastTouchRotateDeltaX_ = lastTouchRotateDeltaY_ = 0.0f;
        rotateFlag_ = false;
        return;
    }
    TurnModel(lastTouchRotateDeltaX_);
    rotateFlag_ = true;
    // The brake tightens with each frame: testRatio_ starts at 2 and gains 10, so frames of 0.02 s
    // take off 0.04, then 0.24, then 0.44. toward0 stops at zero instead of crossing to the other
    // sign.
    const float step = eng::Time::DeltaTime() * testRatio_;
    auto toward0 = [step](float v) { return v > 0 ? std::max(0.0f, v - step) : std::min(0.0f, v + step); };
    lastTouchRotateDeltaX_ = toward0(lastTouchRotateDeltaX_);
    lastTouchRotateDeltaY_ = toward0(lastTouchRotateDeltaY_);
    testRatio_ += 10.0f;
}

void LevelManager::FullModelScale(float scaleDelta) {
    eng::GameObject* level = LevelObj();
    if (!level) return;
    eng::Transform* t = level->GetTransform();
    // The limits are relative to modelScale_: a value of 2 with a step of 0.25 keeps the scale
    // between 1.5 and 2.5. The x scale stands for all three axes.
    const float scale = std::clamp(t->LocalScale().x + scaleDelta, modelScale_ * (1.0f - modelScaleStep_),
                                   modelScale_ * (1.0f + modelScaleStep_));
    t->SetLocalScale(glm::vec3(scale));
}

void LevelManager::ResetRotate() {
    touchRotateDeltaX_ = touchRotateDeltaY_ = 0.0f;
    isTouchRotate_ = false;
    lastTouchRotateDeltaX_ = lastTouchRotateDeltaY_ = 0.0f;
    testRatio_ = 2.0f;
    ItemObj::RotateDelta() = 0.0f;
    ItemObj::StartRotate() = false;
}

void LevelManager::OnResetRotateModel() {
    if (!model || !levelCfg_ || levelCfg_->info_angle.size() < 3) return;
    const auto& a = levelCfg_->info_angle;
    eng::tween::LocalRotate(model, {a[0], a[1], a[2]}, 0.5f);
}

void LevelManager::InitShake() {
    const auto& info = TeskConfig::data().SHAKE_INFO;
    // Five entries are needed; a shorter list turns shaking off and leaves the other settings as
    // they were.
    if (info.size() < 5) {
        isShakeOpen_ = false;
        return;
    }
    isShakeOpen_ = info[0] == 1.0f;
    shakeDuration_ = info[1];
    shakeMulti_ = info[2];
    shakeLimited_ = info[3];
    shakeMax_ = info[4];
}

void LevelManager::UpdateShake(float x, float y, float z) {
    if (!isShakeOpen_) return;
    shakeTimer_ += eng::Time::DeltaTime();
    if (shakeTimer_ < shakeDuration_) return;
    const glm::vec3 sample(x, y, z);
    // A zero vector means there is no reference sample yet. Later samples are compared with this
    // one, not with the frame before, until a shake is published; that clears both the reference
    // and the timer, so the next shake waits out shakeDuration_ again.
    if (lastVector_ == glm::vec3(0.0f)) {
        lastVector_ = sample;
        return;
    }
    const glm::vec3 d = (sample - lastVector_) * shakeMulti_;
    const float m = glm::length(d);
    if (m < shakeLimited_) return;
    shakeTimer_ = 0.0f;
    lastVector_ = glm::vec3(0.0f);
    glm::vec3 force(d.x, std::fabs(d.y), d.z);  // never downward
    // Taking the absolute y left the length at m, so this test still holds for the force. With
    // shakeMax_ 2, a force of (3, 4, 0) has length 5 and becomes (1.2, 1.6, 0).
    if (m >= shakeMax_) force = glm::normalize(force) * shakeMax_;
    PubSubManager::instance().Publish(GameGlobalEventConfig::EventId_Game_ShakeForce, force);
}

}  // namespace Orvane
