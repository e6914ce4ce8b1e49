#pragma once

#include <limits>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace eng {
class GameObject;
namespace anim {
class Animation;
}
namespace render {
class MeshRenderer;
}
}  // namespace eng

namespace Orvane {

enum class DissolveDirection { X = 0, Y = 1, Z = 2 };

class BuildHomeArea;

// The fill a part writes at `progress`: its range from begin to end, and 100 beyond it once
// complete so every fragment shows whole whatever its own range.
float PartFillValue(float fillBegin, float fillEnd, float progress);

// One mesh of a home part, drawn by the dissolve shader up to its fill. Every shader value
// goes through the renderer's per-slot property blocks, read and written back whole, so
// the grey-out's colour and the fill never undo each other.
class BuildHomeFragment : public eng::Component {
public:
    BuildHomeFragment() = default;
    // a copy finds its own part, renderer and effects
    BuildHomeFragment(const BuildHomeFragment& o)
        : eng::Component(o), FillBegin(o.FillBegin), FillEnd(o.FillEnd), CurrentFill(o.CurrentFill),
          BorderColor(o.BorderColor), BorderWidth(o.BorderWidth), Progress(o.Progress) {}

    std::vector<eng::GameObject*> Effects;
    float FillBegin = 0.0f;
    float FillEnd = 1.0f;
    float CurrentFill = 0.0f;
    glm::vec4 BorderColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    float BorderWidth = 2.0f;
    float Progress = 0.0f;

    void Init() { Effects.clear(); }
    BuildHomeArea* Area();
    eng::render::MeshRenderer* Renderer();
    void SetFill(float fill);
    void SetProgress(float progress);
    void SetDissolveDirection(DissolveDirection direction);
    eng::tween::Tween DoFill(float targetFill, float duration);
    void TriggerBounce();
    void SetFillBegin() { FillBegin = CurrentFill; }
    void SetFillEnd() { FillEnd = CurrentFill; }

private:
    BuildHomeArea* area_ = nullptr;
    eng::render::MeshRenderer* renderer_ = nullptr;
    eng::render::MaterialPropertyBlock block_;
    float currentFill_ = 0.0f;
    eng::tween::Tween bounceTween_;
};

// The part of a home that one build step reveals: its fragments, its "TX" effects and its
// clip animations.
class BuildHomeArea : public eng::Component {
public:
    BuildHomeArea() = default;
    // a copy collects its own fragments at Init
    BuildHomeArea(const BuildHomeArea& o)
        : eng::Component(o), DissolveAxis(o.DissolveAxis), jumpHeight(o.jumpHeight), jumpDuration(o.jumpDuration),
          scaleDuration(o.scaleDuration), bounceIntensity(o.bounceIntensity) {}

    std::vector<BuildHomeFragment*> buildObjAndTXs;
    float FillBegin = 0.0f;
    float FillEnd = 0.0f;
    int DissolveAxis = static_cast<int>(DissolveDirection::Y);
    bool IsOnShow = false;
    float jumpHeight = 0.5f;
    float jumpDuration = 0.5f;
    float scaleDuration = 0.2f;
    float bounceIntensity = 1.2f;

    void Init();
    void SetTotalFragmentProgress(float progress, bool isInit);
    void SetEveryFragmentProgress(float progress);
    void Lock();
    void IEAnimateUnlock(bool isInit);
    void IEAnimateShowNext(bool isInit);
    void PlayAnim();
    // Activates the effects for 2 s.
    void PlayEffect();
    // The fragments jump; `onTop` runs after jumpDuration, while they are at the top.
    void PlayJumpEffect(std::function<void()> onTop);
    void ShowAll();
    const std::vector<eng::anim::Animation*>& Animations() const { return animations_; }

private:
    void AnimateUnlock();
    void ShowFragmentsAtFullSize();
    std::vector<eng::anim::Animation*> animations_;
};

}  // namespace Orvane
