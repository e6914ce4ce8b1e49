/*
 * Runs small looping visuals from component callbacks. The image, raw image and material animators
 * gather a time or an offset in Update and write the result to their target; the skeleton player
 * instead moves on when a track reports completion, and the particle player is a routine that
 * lives between enable and disable. The wave has no tick of its own and only rewrites the
 * positions handed to it.
 */
#include "framework/widgets/animators.h"

#include <cmath>

#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/loop/time.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/template/fields.h"

namespace Orvane {

void SpriteFrameItem::Start() {
    imageList.clear();
    for (auto* image : GetGameObject()->GetComponentsInChildren<eng::ui::Image>(false))
        imageList.emplace_back(image);
}

void SpriteFrameItem::Update() {
    if (imageList.empty()) return;
    curTime += eng::Time::DeltaTime();
    if (curTime < cutTime) return;
    // The wrap waits until the next swap, so Shown() stays right in between: with three images the
    // last swap leaves index at 3, Shown() gives 2, and the following swap starts again at 0.
    if (index >= static_cast<int>(imageList.size())) index = 0;
    for (int i = 0; i < static_cast<int>(imageList.size()); ++i) {
        if (auto* image = imageList[static_cast<std::size_t>(i)].Get()) image->SetEnabled(i == index);
    }
    // Time beyond cutTime is dropped, so a 0.5 s frame with a cutTime of 0.2 still moves on by one
    // image.
    curTime = 0;
    ++index;
}

void ImageRoll::Start() {
    // The raw image's own rect of the texture: the shared texture is never touched.
    offset_ = glm::vec2(0.0f);
    if (auto* raw = GetComponent<eng::ui::RawImage>()) {
        glm::vec4 uv = raw->UvRect();
        raw->SetUvRect({0.0f, 0.0f, uv.z, uv.w});
    }
}

void ImageRoll::Update() {
    // With the default speed 0.3 and axes -1 and 1, one second moves the offset by (-0.3, 0.3).
    offset_ += eng::Time::UnscaledDeltaTime() *
               glm::vec2(static_cast<float>(axisX), static_cast<float>(axisY)) * speed;
    if (auto* raw = GetComponent<eng::ui::RawImage>()) {
        glm::vec4 uv = raw->UvRect();
        raw->SetUvRect({offset_.x, offset_.y, uv.z, uv.w});
    }
}

void MaterialOffsetAnimator::Start() {
    auto* renderer = GetComponent<eng::render::MeshRenderer>();
    if (renderer == nullptr) return;
    const auto& own = renderer->Materials();
    // Only the first material scrolls. With no renderer or no materials the pointer stays empty
    // and Update merely advances the offset.
    if (!own.empty()) material = own.front();
}

void MaterialOffsetAnimator::Update() {
    uvOffset += uvAnimationRate * eng::Time::DeltaTime();
    if (uvOffset.x > 1.0f) uvOffset.x -= 1.0f;
    if (uvOffset.y > 1.0f) uvOffset.y -= 1.0f;
    if (material) material->SetTextureOffset(textureName, uvOffset);
}

void UIWaveAnimation::ModifyMesh(std::vector<glm::vec2>& positions, double gameTime) const {
    if (!IsActiveAndEnabled()) return;
    for (auto& p : positions) {
        p.y += _waveAmplitude * std::sin(p.x * _waveFrequency + static_cast<float>(gameTime) * _waveSpeed);
    }
}

void SkeletonAutoPlay::OnCloned(const eng::ObjectRemap& remap) {
    eng::tmpl::RemapFields(*this, remap);
}

void SkeletonAutoPlay::Awake() {
    auto* sk = skeleton.Get();
    if (sk == nullptr) return;
    // The skeleton's state keeps this callback, so it holds a weak handle instead of a raw this.
    eng::Weak<SkeletonAutoPlay> self(this);
    completeId_ = sk->AnimationState().AddComplete([self](eng::anim::TrackEntry&) {
        if (auto* p = self.Get()) p->PlayAnim();
    });
}

void SkeletonAutoPlay::OnDestroy() {
    if (auto* sk = skeleton.Get(); sk != nullptr && completeId_ != 0)
        sk->AnimationState().RemoveComplete(completeId_);
}

void SkeletonAutoPlay::OnEnable() {
    auto* sk = skeleton.Get();
    if (animStrs.empty() || sk == nullptr) return;
    animIndex = 0;
    sk->AnimationState().ClearTracks();
    sk->AnimationState().SetAnimation(0, animStrs[0], false);
}

void SkeletonAutoPlay::PlayAnim() {
    auto* sk = skeleton.Get();
    ++animIndex;
    if (sk == nullptr || animIndex >= static_cast<int>(animStrs.size())) return;
    // With three names, OnEnable plays 0, the first completion plays 1 once, and the second plays
    // 2 looping.
    const bool last = animIndex == static_cast<int>(animStrs.size()) - 1;
    sk->AnimationState().SetAnimation(0, animStrs[static_cast<std::size_t>(animIndex)], last);
}

void EffectPlayeLoop::Awake() {
    particleSystems.clear();
    for (auto* ps : GetGameObject()->GetComponentsInChildren<eng::anim::ParticleSystem>(true))
        particleSystems.emplace_back(ps);
}

namespace {

// The list is taken by value because the routine outlives the call that starts it. The delay is
// fixed too: a changed loopDelay counts from the next enable.
eng::Routine PlayLoop(std::vector<eng::Weak<eng::anim::ParticleSystem>> systems, float delay) {
    while (true) {
        for (auto& ps : systems) {
            if (auto* p = ps.Get()) p->Play(false);
        }
        co_await eng::WaitForSeconds(delay);
    }
}

}  // namespace

void EffectPlayeLoop::OnEnable() {
    eng::StartRoutine(*this, PlayLoop(particleSystems, loopDelay));
}

void EffectPlayeLoop::OnDisable() {
    // PlayLoop never ends by itself; without this each enable would add another loop.
    eng::StopAllRoutines(*this);
}

}  // namespace Orvane
