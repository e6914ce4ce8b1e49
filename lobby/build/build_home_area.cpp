/*
 * Shows one area of a home as a set of fragments, whose fill, scale and visibility it drives. Init
 * must run first: it collects the fragments, animations and effect children that the other area
 * methods loop over, and works out the fill range the fragments span together. Fill changes,
 * instant or tweened, end in the fragment's SetFill, which writes them to the renderer's property
 * blocks. Unlocking, jumping and effects run on tweens and delayed calls, so those methods return
 * before the motion is over.
 */
#include "lobby/build/build_home_area.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/render/renderers.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "framework/bus/play_audio.h"

namespace Orvane {

namespace tw = eng::tween;

// Progress is clamped for the blend, but reaching 1 also adds 100, which puts a finished part far
// past its end. From 2 to 6, progress 0.5 gives 4, 1 gives 106, and -1 gives 2.
float PartFillValue(float fillBegin, float fillEnd, float progress) {
    float value = fillBegin + (fillEnd - fillBegin) * std::clamp(progress, 0.0f, 1.0f);
    if (progress >= 1.0f) value += 100.0f;
    return value;
}

// The parent is looked up on first use and kept; while none is found, each call searches again.
BuildHomeArea* BuildHomeFragment::Area() {
    if (area_ == nullptr) area_ = GetComponentInParent<BuildHomeArea>(true);
    return area_;
}

eng::render::MeshRenderer* BuildHomeFragment::Renderer() {
    if (renderer_ == nullptr) renderer_ = GetComponent<eng::render::MeshRenderer>();
    return renderer_;
}

// The value is stored even when there is no renderer, because DoFill reads its starting point from
// currentFill_.
void BuildHomeFragment::SetFill(float fill) {
    CurrentFill = currentFill_ = fill;
    eng::render::MeshRenderer* r = Renderer();
    if (r == nullptr) return;
    const int slots = static_cast<int>(r->SharedMaterials().size());
    for (int i = 0; i < slots; ++i) {
        // Each slot's block is read before it is changed, so values set elsewhere, such as the
        // dissolve direction, survive the write back.
        r->GetPropertyBlock(block_, i);
        block_.SetFloat("_Fill", fill);
        block_.SetFloat("_Borderwidth", BorderWidth);
        block_.SetColor("_Bordercolor", BorderColor);
        r->SetPropertyBlock(block_, i);
    }
}

// Maps progress onto this fragment's own range, without the extra 100 of PartFillValue: from 2 to
// 6, progress 0.25 gives 3. Progress itself is kept unclamped.
void BuildHomeFragment::SetProgress(float progress) {
    Progress = progress;
    SetFill(FillBegin + std::clamp(progress, 0.0f, 1.0f) * (FillEnd - FillBegin));
}

void BuildHomeFragment::SetDissolveDirection(DissolveDirection direction) {
    eng::render::MeshRenderer* r = Renderer();
    if (r == nullptr) return;
    const int slots = static_cast<int>(r->SharedMaterials().size());
    for (int i = 0; i < slots; ++i) {
        r->GetPropertyBlock(block_, i);
        block_.SetInt("_DissolveDirection", static_cast<int>(direction));
        r->SetPropertyBlock(block_, i);
    }
}

// Starts from the fill at hand and sends each step through SetFill, so the stored value and the
// material stay in step.
tw::Tween BuildHomeFragment::DoFill(float targetFill, float duration) {
    return tw::To<float>([this] { return currentFill_; }, [this](float v) { SetFill(v); }, targetFill, duration, this);
}

void BuildHomeFragment::TriggerBounce() {
    eng::Transform* t = GetGameObject()->GetTransform();
    // A bounce still growing is stopped first, or two tweens would write the same scale.
    if (bounceTween_.IsActive()) bounceTween_.Kill();
    bounceTween_ = tw::Scale(t, 1.2f, 0.05f);
    bounceTween_.OnComplete([t] { tw::Scale(t, 1.0f, 0.05f); });
}

void BuildHomeArea::Init() {
    buildObjAndTXs.clear();
    GetGameObject()->GetComponentsInChildren(buildObjAndTXs, true);
    animations_.clear();
    GetGameObject()->GetComponentsInChildren(animations_, true);
    for (eng::anim::Animation* a : animations_) a->SetEnabled(false);
    // Starting from the opposite extremes lets the first fragment replace both ends: fragments 2
    // to 5 and 4 to 9 give 2 to 9. Each fragment's Init runs before its range is read.
    FillBegin = std::numeric_limits<float>::max();
    FillEnd = std::numeric_limits<float>::lowest();
    for (BuildHomeFragment* f : buildObjAndTXs) {
        f->Init();
        FillBegin = std::min(FillBegin, f->FillBegin);
        FillEnd = std::max(FillEnd, f->FillEnd);
    }
    eng::GameObject* go = GetGameObject();
    for (int i = 0; i < go->ChildCount(); ++i) {
        eng::GameObject* child = go->GetChild(i);
        // Only direct children with "TX" in their name count as effects. Each goes to the first
        // fragment whose name occurs in its own, so "TX_roof" goes to "roof"; one without an owner
        // keeps its active state.
        if (child->Name().find("TX") == std::string::npos) continue;
        auto owner = std::find_if(buildObjAndTXs.begin(), buildObjAndTXs.end(), [child](BuildHomeFragment* f) {
            return child->Name().find(f->GetGameObject()->Name()) != std::string::npos;
        });
        if (owner == buildObjAndTXs.end()) continue;
        child->SetActive(false);
        (*owner)->Effects.push_back(child);
    }
    for (BuildHomeFragment* f : buildObjAndTXs) f->SetDissolveDirection(static_cast<DissolveDirection>(DissolveAxis));
}

// All fragments get the same value, taken from the area's joint range rather than their own: with
// 0 to 10, progress 0.5 sends 5 to each. isInit sets it at once, otherwise it is tweened over half
// a second.
void BuildHomeArea::SetTotalFragmentProgress(float progress, bool isInit) {
    const float value = PartFillValue(FillBegin, FillEnd, progress);
    for (BuildHomeFragment* f : buildObjAndTXs) {
        // a fill still running is left to run beside the new one
        if (isInit)
            f->SetFill(value);
        else
            f->DoFill(value, 0.5f);
    }
}

void BuildHomeArea::SetEveryFragmentProgress(float progress) {
    for (BuildHomeFragment* f : buildObjAndTXs) f->SetProgress(progress);
}

// Fragments are switched off one by one as well as the area, so that AnimateUnlock can reveal them
// in turn once the area is active again.
void BuildHomeArea::Lock() {
    GetGameObject()->SetActive(false);
    for (BuildHomeFragment* f : buildObjAndTXs) {
        f->GetGameObject()->SetActive(false);
        for (eng::GameObject* e : f->Effects) e->SetActive(false);
    }
}

void BuildHomeArea::ShowFragmentsAtFullSize() {
    for (BuildHomeFragment* f : buildObjAndTXs) {
        f->GetGameObject()->SetActive(true);
        f->GetGameObject()->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    }
}

void BuildHomeArea::IEAnimateUnlock(bool isInit) {
    GetGameObject()->SetActive(true);
    if (isInit)
        AnimateUnlock();
    else
        ShowFragmentsAtFullSize();
}

// isInit works the other way round from IEAnimateUnlock: here true shows the fragments at once and
// false plays the animation.
void BuildHomeArea::IEAnimateShowNext(bool isInit) {
    IsOnShow = true;
    GetGameObject()->SetActive(true);
    if (isInit)
        ShowFragmentsAtFullSize();
    else
        AnimateUnlock();
}

void BuildHomeArea::AnimateUnlock() {
    Utils::PlayAudio("BuildAreaComplete");
    float start = 0.0f;
    for (BuildHomeFragment* f : buildObjAndTXs) {
        eng::GameObject* go = f->GetGameObject();
        // start is exactly 0 only for the first fragment, so the float comparison holds. The rest
        // follow 0.2 s apart and grow for 0.3 s, so neighbours overlap; three fragments finish at
        // 0.7 s.
        if (start == 0.0f) {
            go->SetActive(true);
            go->GetTransform()->SetLocalScale(glm::vec3(0.0f));
            tw::Scale(go->GetTransform(), 1.0f, 0.3f).SetEase(tw::Ease::OutSine);
        } else {
            // hidden until its turn, so it does not show at full size meanwhile
            go->GetTransform()->SetLocalScale(glm::vec3(0.0f));
            tw::DelayedCall(start, [go] {
                go->SetActive(true);
                tw::Scale(go->GetTransform(), 1.0f, 0.3f).SetEase(tw::Ease::OutSine);
            }, false, f);
        }
        start += 0.2f;
    }
}

// Init leaves the animations disabled; enabling them here is what lets them run.
void BuildHomeArea::PlayAnim() {
    for (eng::anim::Animation* a : animations_) a->SetEnabled(true);
}

void BuildHomeArea::PlayEffect() {
    for (BuildHomeFragment* f : buildObjAndTXs)
        for (eng::GameObject* e : f->Effects) e->SetActive(true);
    tw::DelayedCall(2.0f, [this] {
        for (BuildHomeFragment* f : buildObjAndTXs)
            for (eng::GameObject* e : f->Effects) e->SetActive(false);
    }, false, this);
}

void BuildHomeArea::PlayJumpEffect(std::function<void()> onTop) {
    for (BuildHomeFragment* f : buildObjAndTXs) {
        eng::Transform* t = f->GetGameObject()->GetTransform();
        // The height is read before the tween moves anything, so the fall returns to it: from y 1
        // with jumpHeight 2, the fragment rises to 3 and lands at 1.
        const float y = t->Position().y;
        tw::Sequence s = tw::CreateSequence();
        s.Append(tw::MoveY(t, y + jumpHeight, jumpDuration).SetEase(tw::Ease::OutQuad));
        s.Join(tw::Scale(t, bounceIntensity, scaleDuration).SetEase(tw::Ease::OutQuad));
        s.Append(tw::MoveY(t, y, jumpDuration).SetEase(tw::Ease::InQuad));
        s.Join(tw::Scale(t, 1.0f, scaleDuration).SetEase(tw::Ease::InQuad));
        s.SetTarget(f);
    }
    // onTop runs once for the whole area, not per fragment, timed to the end of the rise.
    tw::DelayedCall(jumpDuration, std::move(onTop), false, this);
}

// Effect children are direct children too, so they are switched on as well, with no timer to hide
// them again. Scales stay as they are.
void BuildHomeArea::ShowAll() {
    GetGameObject()->SetActive(true);
    for (int i = 0; i < GetGameObject()->ChildCount(); ++i) GetGameObject()->GetChild(i)->SetActive(true);
}

}  // namespace Orvane
