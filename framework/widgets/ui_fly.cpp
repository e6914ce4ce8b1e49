/*
 * Sends pooled copies of an icon from one point to another, and moves fixed sets of coin images to
 * a target. Play stores the two ends and starts PlayRoutine, which takes copies from Spawn and
 * gives each its own tween sequence. The last copy's arrival calls UIFly::Close, which pools the
 * copies and then runs the end callback. UIFlyGolde feeds such a flight from its payload and
 * closes itself from that callback. The coin classes make no copies: they count their running
 * moves and reset the children when the count reaches zero.
 */
#include "framework/widgets/ui_fly.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/scene/world.h"
#include "engine/system/random.h"
#include "engine/template/fields.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "framework/widgets/payload.h"

namespace Orvane {

namespace tw = eng::tween;

// Takes over just the template fields. Callbacks, the pool and the state of a running flight start
// empty, so a clone never shares icons or a routine with its source.
UIFly::UIFly(const UIFly& other)
    : ABehaviour(other),
      itemTemplate(other.itemTemplate),
      startPoint(other.startPoint),
      endPoint(other.endPoint),
      randomDelta(other.randomDelta),
      maxCount(other.maxCount),
      minDuration(other.minDuration),
      maxDuration(other.maxDuration) {}

void UIFly::OnCloned(const eng::ObjectRemap& remap) {
    eng::tmpl::RemapFields(*this, remap);
}

void UIFly::Awake() {
    ABehaviour::Awake();
    if (auto* item = itemTemplate.Get()) item->SetActive(false);
}

void UIFly::Play(const glm::vec3& sPos, const glm::vec3& ePos, std::function<void()> cb) {
    if (isPlaying_) return;
    GetGameObject()->SetActive(true);
    startPos = sPos;
    endPos = ePos;
    onEnd = std::move(cb);
    isPlaying_ = true;
    // Must come before the routine starts: PlayRoutine ends the flight itself if seqList is empty,
    // and entries of an earlier flight would hide that.
    ClearFlight();
    playCor = eng::StartRoutine(*this, PlayRoutine());
}

void UIFly::ClearFlight() {
    if (playCor) eng::StopRoutine(playCor);
    playCor = {};
    for (auto& seq : seqList) seq.Kill(false);
    seqList.clear();
}

eng::GameObject* UIFly::Spawn() {
    eng::GameObject* copy = nullptr;
    // The pool holds weak references, so a copy destroyed meanwhile reads as null and is dropped
    // here; the search goes on until a live one turns up or the pool is empty.
    while (copy == nullptr && !pool.empty()) {
        copy = pool.front().Get();
        pool.pop_front();
    }
    if (copy == nullptr) {
        auto* item = itemTemplate.Get();
        if (item == nullptr) return nullptr;
        copy = eng::Instantiate(*item, GetGameObject());
        ++copiesMade_;
    }
    copy->SetActive(true);
    itemList.emplace_back(copy);
    return copy;
}

eng::Routine UIFly::PlayRoutine() {
    const glm::vec3 line = endPos - startPos;
    // Normalizing a zero vector would give NaN, so equal ends use a zero direction and startPoint
    // lands on endPos. Otherwise it sits two units short of the end: from (0,0,0) to (10,0,0) it
    // is put at (8,0,0).
    const glm::vec3 d = glm::length(line) > 0.0f ? glm::normalize(line) : glm::vec3(0.0f);
    if (auto* sp = startPoint.Get()) sp->SetPosition(endPos - 2.0f * d);

    auto& rng = eng::random::Shared();
    for (int i = 0; i < maxCount; ++i) {
        eng::GameObject* copy = Spawn();
        if (copy == nullptr) break;
        eng::Transform* t = copy->GetTransform();
        t->SetPosition(startPos);
        t->SetLocalScale(glm::vec3(0.0f));
        const float dx = rng.Range(-randomDelta, randomDelta);
        const float dy = rng.Range(-randomDelta, randomDelta);

        // Growing and scattering share the first 0.5 s, and the flight to endPos takes the next
        // 0.5 s, so a copy lives for 1 s. With the default ten copies there are nine waits of 0.06
        // to 0.08 s, so the last one starts roughly 0.54 to 0.72 s after the first.
        tw::Sequence seq = tw::CreateSequence();
        seq.Append(tw::Scale(t, glm::vec3(1.0f), 0.5f));
        seq.Insert(0.0f, tw::Move(t, {startPos.x + dx, startPos.y + dy, startPos.z}, 0.5f));
        seq.Insert(0.5f, tw::Path(t, {endPos}, 0.5f, 10).SetEase(eng::Ease::Linear));
        // With maxCount at 1 the same copy is both first and last: it reports the first arrival
        // and then closes the flight.
        const bool first = i == 0;
        const bool last = i + 1 == maxCount;
        eng::Weak<eng::GameObject> weakCopy(copy);
        seq.OnStart([this, first] {
            auto& cb = first ? onOneStepStart : onStepStart;
            if (cb) cb();
        });
        seq.OnComplete([this, first, last, weakCopy] {
            if (first) {
                OnOneStempComplete();
            } else if (onStepComplete) {
                onStepComplete();
            }
            // Arrival hides the copy but does not pool it; that waits for Close, so no copy is
            // used twice in one flight.
            if (auto* c = weakCopy.Get()) c->SetActive(false);
            if (last) Close();
        });
        seqList.push_back(seq);
        if (!last) co_await eng::WaitForSeconds(rng.Range(minDuration, maxDuration));
    }
    // No copy will arrive to end a flight of none: end it here.
    if (maxCount < 1 || seqList.empty()) Close();
}

void UIFly::OnOneStempComplete() {
    if (!onOneStepComplete) return;
    // Emptied before the call, so the callback runs once even if it calls StopPlay itself.
    auto cb = std::move(onOneStepComplete);
    onOneStepComplete = nullptr;
    cb();
}

void UIFly::StopPlay() {
    // Has to precede Close, which clears this callback unrun.
    OnOneStempComplete();
    ClearFlight();
    Close();
}

void UIFly::Close() {
    isPlaying_ = false;
    onOneStepComplete = nullptr;
    onOneStepStart = nullptr;
    onStepComplete = nullptr;
    onStepStart = nullptr;
    GetGameObject()->SetActive(false);
    for (auto& item : itemList) {
        if (auto* go = item.Get()) {
            go->SetActive(false);
            pool.push_back(item);
        }
    }
    itemList.clear();
    if (onEnd) {
        // By now isPlaying_ is false and the copies are back in the pool, so a Play made from the
        // callback is accepted. Moving onEnd out first keeps the clearing from wiping the callback
        // that such a Play stores.
        auto cb = std::move(onEnd);
        onEnd = nullptr;
        cb();
    }
}

void UIFlyGolde::InitEvent() {
    UIBase::InitEvent();
    if (auto* child = GetGameObject()->FindChild("UIFly"))
        uiFly = eng::Weak<UIFly>(child->GetComponent<UIFly>());
}

void UIFlyGolde::InitView() {
    UIBase::InitView();
    const auto* payload = PayloadAs<UIFlyVo>(Data());
    UIFly* fly = uiFly.Get();
    if (payload == nullptr || fly == nullptr) {
        // Nothing to fly: do not leave an empty page up.
        vo.reset();
        // With vo already empty, Close does not run an OnClosed left from an earlier showing.
        Close();
        return;
    }
    vo = std::make_shared<UIFlyVo>(*payload);
    // UIFly::Close empties these four callbacks, so each showing has to set them again before
    // Play.
    fly->onOneStepStart = vo->onOneStepStart;
    fly->onOneStepComplete = vo->onOneStepComplete;
    fly->onStepStart = vo->onStepStart;
    fly->onStepComplete = vo->onStepComplete;
    eng::Weak<UIFlyGolde> self(this);
    fly->Play(vo->startPos, vo->endPos, [self] {
        if (auto* page = self.Get()) page->Close();
    });
}

void UIFlyGolde::Close() {
    UIBase::Close();
    if (vo && vo->OnClosed) vo->OnClosed();
}

void CoinAniItem::Awake() {
    ABehaviour::Awake();
    childs.clear();
    for (auto* g : GetGameObject()->GetComponentsInChildren<eng::ui::Image>(false))
        childs.emplace_back(g->GetGameObject());
}

void CoinAniItem::StartAni(const glm::vec3& tar) {
    count = 0;
    for (std::size_t k = 0; k < childs.size(); ++k) {
        auto* go = childs[k].Get();
        if (go == nullptr) continue;
        ++count;
        // The delay follows the child's index, so a missing child leaves a gap in the rhythm. With
        // five children the last sets off at 0.2 s and arrives at 0.5 s.
        tw::Move(go->GetTransform(), tar, 0.3f)
            .SetDelay(0.05f * static_cast<float>(k))
            .OnComplete([self = eng::Weak<CoinAniItem>(this)] {
                if (auto* c = self.Get()) c->OnAniCheck();
            });
    }
}

void CoinAniItem::OnAniCheck() {
    --count;
    // Coins that arrive early stay visible at the target; hiding and moving back to the local
    // origin happen for the whole set once the last move ends.
    if (count > 0) return;
    for (auto& c : childs) {
        if (auto* go = c.Get()) {
            go->SetActive(false);
            go->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
        }
    }
}

// Not virtual: a call through a CoinAniItem pointer runs the base version, without the clip.
void CoinAniItem2::StartAni(const glm::vec3& tar) {
    GetGameObject()->SetActive(true);
    for (auto& c : childs) {
        if (auto* go = c.Get()) {
            go->SetActive(true);
            go->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
            tw::Pause(go->GetTransform());
        }
    }
    if (auto* ani = GetComponent<eng::anim::Animation>()) {
        if (auto* state = ani->State("DailyCoinAnimation")) {
            // Setting the time to zero and sampling puts the objects in the clip's first pose at
            // once, so a replay does not begin from the pose where the last run stopped.
            state->SetTime(0.0f);
            ani->Sample();
            state->SetEnabled(false);
        }
        ani->Play("DailyCoinAnimation");
    }
    // Kept in a member because PlayAniDelay takes no arguments. The count is not touched until
    // then, so Running() does not include the coins during the clip.
    targetPos = tar;
    tw::DelayedCall(
        0.7f,
        [self = eng::Weak<CoinAniItem2>(this)] {
            if (auto* c = self.Get()) c->PlayAniDelay();
        },
        false, this);
}

void CoinAniItem2::PlayAniDelay() {
    count = 0;
    for (std::size_t k = 0; k < childs.size(); ++k) {
        auto* go = childs[k].Get();
        if (go == nullptr) continue;
        ++count;
        go->SetActive(true);
        tw::Move(go->GetTransform(), targetPos, 0.3f)
            .SetDelay(0.05f * static_cast<float>(k))
            .OnComplete([self = eng::Weak<CoinAniItem2>(this)] {
                if (auto* c = self.Get()) c->OnAniCheck();
            });
    }
}

}  // namespace Orvane
