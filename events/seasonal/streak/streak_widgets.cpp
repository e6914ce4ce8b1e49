/*
 * Animates two streak widgets: a badge whose bar, text and crown move to a new level or break down
 * to 0, and an overlay that flies prop icons to buttons and frees them. The badge's animations
 * start by putting it into a known state through Init, then run a tween or routine from there. The
 * overlay plays as one coroutine whose frame owns the input block, so stopping the routine also
 * gives input back. Target buttons are held weakly and looked up again at take-off and landing,
 * because they can vanish in between.
 */
#include "events/seasonal/streak/streak_widgets.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/cs_format.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"
#include "engine/ui/ui_tweens.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/math_util.h"
#include "framework/ui/ui_manager.h"
#include "puzzle/pages/prop_item.h"

namespace Orvane {
namespace {

using Ev = GameGlobalEventConfig;
using eng::tween::Ease;

// An unbound or destroyed object is skipped, so callers need no check of their own.
void SetActive(const eng::Weak<eng::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}

// The clip is sent as a std::string because a handler that reads it with any_cast<std::string>
// needs that exact type; a bare const char* would not match.
void Sound(const char* clip) { PubSubManager::instance().Publish(Ev::EventId_PlayAudio, std::string(clip)); }

eng::Transform* TransformOf(const eng::Weak<eng::GameObject>& go) {
    auto* g = go.Get();
    return g != nullptr ? g->GetTransform() : nullptr;
}

}  // namespace

ScreenBlockHold::ScreenBlockHold() { PubSubManager::instance().Publish(Ev::EventId_ScreenBlock); }

// Covers every early exit; after an explicit Release the flag makes this second call do nothing.
ScreenBlockHold::~ScreenBlockHold() { Release(); }

void ScreenBlockHold::Release() {
    if (!held_) return;
    held_ = false;
    // A hold can be destroyed after the bus is gone, so the bus is asked for only while it exists.
    if (PubSubManager::HasInstance()) PubSubManager::instance().Publish(Ev::EventId_ScreenUnblock);
}

// ---- the badge ----

void ItemWinningStreak::SetText(int lv) {
    if (auto* t = progressText.Get()) t->SetText(eng::CsFormat("{0}/{1}", lv, kMaxLv));
}

// Shows a level at once, without animation. Levels outside 0 to 3 are clamped, so 5 shows as 3/3.
void ItemWinningStreak::Init(int lv) {
    lv = std::clamp(lv, 0, kMaxLv);
    // A fill or break still running would go on changing the bar and text after the values set
    // below.
    if (fillTween.IsActive()) fillTween.Kill();
    if (breaking) breaking.Stop();
    if (auto* img = progressImg.Get()) img->SetFillAmount(static_cast<float>(lv) / kMaxLv);
    for (std::size_t i = 0; i < crownGos.size(); ++i) {
        SetActive(crownGos[i], static_cast<int>(i) == lv);
        if (auto* t = TransformOf(crownGos[i])) t->SetLocalScale(glm::vec3(1.0f));
    }
    SetText(lv);
    SetActive(breakEffect, false);
}

void ItemWinningStreak::PopCrown(int lv) {
    // Hiding every crown first leaves at most one on show, and none when the level has no crown.
    for (const auto& crown : crownGos) SetActive(crown, false);
    if (lv < 0 || lv >= static_cast<int>(crownGos.size())) return;
    SetActive(crownGos[static_cast<std::size_t>(lv)], true);
    if (auto* t = TransformOf(crownGos[static_cast<std::size_t>(lv)])) {
        t->SetLocalScale(glm::vec3(0.25f));
        eng::tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack).SetTarget(this);
    }
}

// Text and crown stay at lastLv until the bar arrives: for 2 to 3 the bar runs from about 0.667 to
// 1 in one second, then the text turns to 3/3 and the last crown pops up. Equal levels leave the
// badge as Init drew it, with no sound.
void ItemWinningStreak::PlayAdd(int lastLv, int targetLv) {
    Init(lastLv);
    if (lastLv == targetLv) return;
    targetLv = std::clamp(targetLv, 0, kMaxLv);
    Sound("progress");
    auto* img = progressImg.Get();
    if (img == nullptr) return;
    // The badge may be destroyed before the tween ends, so the callback holds it weakly and checks
    // before use.
    eng::Weak<ItemWinningStreak> self(this);
    fillTween = eng::ui::tweens::FillAmount(img, static_cast<float>(targetLv) / kMaxLv, 1.0f)
                    .SetEase(Ease::Linear)
                    .OnComplete([self, targetLv] {
                        auto* me = self.Get();
                        if (me == nullptr) return;
                        me->SetText(targetLv);
                        me->PopCrown(targetLv);
                    });
}

void ItemWinningStreak::UpdateBreakEffectOrder(int orderInLayer) {
    auto* effect = breakEffect.Get();
    if (effect == nullptr) return;
    // The true takes in inactive children, which matters because PlayBreakIEn calls this while the
    // effect is still hidden.
    for (auto* renderer : effect->GetComponentsInChildren<eng::ui::ISortingRenderer>(true))
        renderer->SetSortingOrder(orderInLayer + 1);
}

void ItemWinningStreak::PlayBreak(int lastLv, int orderInLayer) {
    Init(lastLv);
    // While the badge is inactive no break is started, and it stays as Init left it, at lastLv.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    breaking = eng::StartRoutine(*this, PlayBreakIEn(lastLv, orderInLayer));
}

// Lasts one second: the bar drains in the first half, then the effect appears with the text 0/3,
// and half a second later the crown of level 0 pops up with the sound.
eng::Routine ItemWinningStreak::PlayBreakIEn(int /*lastLv*/, int orderInLayer) {
    if (auto* img = progressImg.Get()) fillTween = eng::ui::tweens::FillAmount(img, 0.0f, 0.5f).SetEase(Ease::Linear);
    SetActive(breakEffect, false);
    UpdateBreakEffectOrder(orderInLayer);
    co_await eng::WaitForSeconds(0.5f);
    SetActive(breakEffect, true);
    SetText(0);
    co_await eng::WaitForSeconds(0.5f);
    PopCrown(0);
    Sound("progress_broken");
}

void ItemWinningStreak::OnDisable() {
    // A badge hidden during a fill jumps to the fill's end instead of staying part-way.
    if (fillTween.IsActive()) fillTween.Complete();
}

// ---- the hand-out ----

void GameWinningStreak::Close() {
    // Ending the routine also ends its ScreenBlockHold. The done callback of the stopped hand-out
    // is not called.
    if (playing) playing.Stop();
    GetGameObject()->SetActive(false);
}

void GameWinningStreak::Play(int lv, const std::vector<PropItem*>& propItems, std::function<void()> done) {
    // Negative levels become 0 before the cast, since -1 as a size_t would be a huge number.
    const std::size_t n = static_cast<std::size_t>(std::max(lv, 0));
    // more props than icons or buttons cannot be handed out: streak levels stop at 3
    if (lv < 1 || n > props.size() || n > propItems.size() || points.size() < 3) {
        Close();
        if (done) done();
        return;
    }
    GetGameObject()->SetActive(true);
    // With an inactive parent the overlay stays inactive even after being switched on, so done is
    // called at once and the caller is not left waiting.
    if (!GetGameObject()->ActiveInHierarchy()) {
        if (done) done();
        return;
    }
    // The routine outlives this call, so it gets its own weak references instead of the caller's
    // raw pointers.
    std::vector<eng::Weak<PropItem>> targets;
    for (std::size_t i = 0; i < n; ++i) targets.emplace_back(propItems[i]);
    if (playing) playing.Stop();
    playing = eng::StartRoutine(*this, PlayIEn(lv, std::move(targets), std::move(done)));
}

eng::Routine GameWinningStreak::PlayIEn(int lv, std::vector<eng::Weak<PropItem>> propItems,
                                        std::function<void()> done) {
    auto* mask = maskCg.Get();
    if (mask != nullptr) {
        glm::vec2 size{};
        glm::vec3 at{};
        if (UIManager::HasInstance() && UIManager::instance().GetFullRectSizeDelta(size, at)) {
            if (auto* rect = eng::ui::AsRect(mask->GetGameObject()->GetTransform())) {
                rect->SetSizeDelta(size);
                rect->SetPosition(at);
            }
        }
    }
    // stopped half-way (the page closed), the frame's end frees the screen all the same
    ScreenBlockHold block;
    if (mask != nullptr) mask->SetAlpha(0.0f);
    for (const auto& icon : props) {
        SetActive(icon, false);
        if (auto* t = TransformOf(icon)) {
            t->SetLocalPosition(glm::vec3(0.0f));
            t->SetLocalScale(glm::vec3(0.0f));
        }
    }
    for (std::size_t i = 0; i < crowns.size(); ++i) {
        if (auto* t = TransformOf(crowns[i])) t->SetLocalScale(glm::vec3(1.0f));
        // The list starts at level 1, so streak 2 shows crowns[1].
        const bool cur = static_cast<int>(i) == lv - 1;
        SetActive(crowns[i], cur);
        if (cur) curCrown = crowns[i];
    }
    auto* mover = itemMove.Get();
    auto* p0 = points[0].Get();
    auto* p1 = points[1].Get();
    auto* p2 = points[2].Get();
    if (mover != nullptr && p0 != nullptr && p1 != nullptr && p2 != nullptr) {
        mover->SetPosition(p0->Position());
        eng::tween::Path(mover, MathUtil::Bezier2Path(p0->Position(), p1->Position(), p2->Position(), 5.0f), 0.5f)
            .SetEase(Ease::Linear)
            .SetTarget(this);
    }
    if (mask != nullptr) eng::ui::tweens::Fade(mask, 0.75f, 0.5f);
    // Slightly longer than the 0.5 s of the crown's flight and the mask's fade, so both are over
    // before the first icon leaves.
    co_await eng::WaitForSeconds(0.6f);

    // Shared with the flight callbacks, so one that fires after the routine was stopped still has
    // a valid int to add to.
    auto playNum = std::make_shared<int>(0);
    for (int i = 0; i < lv; ++i) {
        if (auto* crown = TransformOf(curCrown)) {
            // A round lasts 0.4 s, as long as the punch itself; finishing the previous punch first
            // keeps two from adding up on the crown's scale.
            eng::tween::Complete(crown);
            eng::tween::PunchScale(crown, {0.2f, 0.2f, 0.0f}, 0.4f, 12, 0.5f);
        }
        const auto& icon = props[static_cast<std::size_t>(i)];
        SetActive(icon, true);
        eng::Weak<PropItem> target = propItems[static_cast<std::size_t>(i)];
        co_await eng::WaitForSeconds(0.2f);
        auto* t = TransformOf(icon);
        auto* button = target.Get();
        if (t != nullptr && button != nullptr) {
            t->SetLocalScale(glm::vec3(0.3f));
            auto seq = eng::tween::CreateSequence();
            seq.Append(eng::tween::Scale(t, 1.0f, 0.5f));
            seq.Join(eng::tween::Move(t, button->GetGameObject()->GetTransform()->Position(), 0.5f));
            // The button becomes free on landing, not at take-off. Icon i leaves at about 0.8 +
            // 0.4 * i seconds and flies for 0.5, so streak 2 lands at 1.3 and 1.7.
            seq.AppendCallback([playNum, target] {
                *playNum += 1;
                if (auto* prop = target.Get()) prop->SetFree();
            });
            seq.SetTarget(this);
        } else {
            *playNum += 1;  // a button gone meanwhile: nothing to free
        }
        Sound("prop_in");
        co_await eng::WaitForSeconds(0.2f);
    }
    // the wait reads the count through the frame's own pointer: g++ frees a shared_ptr copied into
    // a co_await's temporary lambda one time too many
    const int* landed = playNum.get();
    co_await eng::WaitUntil([landed, lv] { return *landed >= lv; });

    if (mask != nullptr) eng::ui::tweens::Fade(mask, 0.0f, 0.5f);
    SetActive(curCrown, false);
    co_await eng::WaitForSeconds(0.5f);
    // Input is given back before done runs, so whatever done starts is not held up by this block.
    block.Release();
    if (done) done();
    GetGameObject()->SetActive(false);
}

void RegisterStreakWidgetComponents() {
    using eng::ComponentRegistry;
    using eng::tmpl::Fields;
    // The names are the keys that tie template data to members. Members left out, such as curCrown
    // and the tween and routine handles, are runtime state.
    ComponentRegistry::Register<ItemWinningStreak>("ItemWinningStreak");
    Fields<ItemWinningStreak>::Add("progressImg", &ItemWinningStreak::progressImg);
    Fields<ItemWinningStreak>::Add("progressText", &ItemWinningStreak::progressText);
    Fields<ItemWinningStreak>::Add("crownGos", &ItemWinningStreak::crownGos);
    Fields<ItemWinningStreak>::Add("breakEffect", &ItemWinningStreak::breakEffect);
    ComponentRegistry::Register<GameWinningStreak>("GameWinningStreak");
    Fields<GameWinningStreak>::Add("maskCg", &GameWinningStreak::maskCg);
    Fields<GameWinningStreak>::Add("points", &GameWinningStreak::points);
    Fields<GameWinningStreak>::Add("itemMove", &GameWinningStreak::itemMove);
    Fields<GameWinningStreak>::Add("props", &GameWinningStreak::props);
    Fields<GameWinningStreak>::Add("crowns", &GameWinningStreak::crowns);
}

}  // namespace Orvane
