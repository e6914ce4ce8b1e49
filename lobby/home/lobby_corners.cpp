/*
 * Slides the registered lobby elements between a hidden and a rest coordinate on one axis. Hide
 * and Show share Move, which filters the slides by group, while ResetInstant puts them all back
 * regardless of group.
 */
#include "lobby/home/lobby_corners.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace Orvane {

void LobbyCorners::Add(eng::ui::RectTransform* rect, Axis axis, float out, float in, eng::tween::Ease ease,
                       Group group) {
    // Null elements are dropped here. A rect should be added once, since Move kills its running
    // tween before starting another, and a second slide would cancel the first.
    if (rect == nullptr) return;
    slides_.push_back({rect, axis, out, in, ease, group});
}

bool LobbyCorners::Applies(const Slide& s, bool includeTop, bool includeBottom) const {
    switch (s.group) {
        case Group::Always: return true;
        case Group::Top: return includeTop;
        case Group::Bottom: return includeBottom;
        // Reads the lights' active state at each move, so switching them on later takes effect at
        // the next one.
        case Group::Lights: return includeTop && lights_ && lights_->GetGameObject()->ActiveSelf();
    }
    return false;
}

void LobbyCorners::Move(bool outward, bool includeTop, bool includeBottom, float seconds) {
    for (const Slide& s : slides_) {
        eng::ui::RectTransform* rect = s.rect.Get();
        if (rect == nullptr || !Applies(s, includeTop, includeBottom)) continue;
        const float to = outward ? s.out : s.in;
        // Without this an interrupted slide would go on writing the position against the new one.
        eng::tween::Kill(rect);
        if (seconds <= 0.0f) {
            // Changes one coordinate and keeps the other as it stands.
            glm::vec2 p = rect->AnchoredPosition();
            (s.axis == Axis::X ? p.x : p.y) = to;
            rect->SetAnchoredPosition(p);
            continue;
        }
        auto t = s.axis == Axis::X ? eng::ui::tweens::AnchorPosX(rect, to, seconds)
                                   : eng::ui::tweens::AnchorPosY(rect, to, seconds);
        t.SetEase(s.ease);
    }
}

void LobbyCorners::Hide(bool includeTop, bool includeBottom, bool skipAnim) {
    Move(true, includeTop, includeBottom, skipAnim ? 0.0f : kOutSeconds);
}

// Takes the same flags as Hide: a top group hidden with includeTop stays out if shown without it.
void LobbyCorners::Show(bool includeTop, bool includeBottom) { Move(false, includeTop, includeBottom, kInSeconds); }

void LobbyCorners::ResetInstant() {
    for (const Slide& s : slides_) {
        eng::ui::RectTransform* rect = s.rect.Get();
        if (rect == nullptr) continue;
        eng::tween::Kill(rect);
        glm::vec2 p = rect->AnchoredPosition();
        (s.axis == Axis::X ? p.x : p.y) = s.in;
        rect->SetAnchoredPosition(p);
    }
}

}  // namespace Orvane
