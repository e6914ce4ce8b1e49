#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace eng::ui::tweens {

namespace {
template <typename T, typename C, typename Get, typename Set>
tween::Tween Make(C* target, Get get, Set set, T to, float duration) {
    if (target == nullptr) return tween::Tween();
    Weak<C> weak(target);
    return tween::To<T>(
        [weak, get]() -> T {
            C* c = weak.Get();
            return c != nullptr ? get(*c) : T{};
        },
        [weak, set](T v) {
            if (C* c = weak.Get()) set(*c, v);
        },
        to, duration, target);
}
}  // namespace

tween::Tween AnchorPos(RectTransform* rect, glm::vec2 to, float duration) {
    return Make<glm::vec2>(
        rect, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

tween::Tween AnchorPosX(RectTransform* rect, float to, float duration) {
    return Make<float>(
        rect, [](RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, float v) { r.SetAnchoredPosition({v, r.AnchoredPosition().y}); }, to, duration);
}

tween::Tween AnchorPosY(RectTransform* rect, float to, float duration) {
    return Make<float>(
        rect, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, float v) { r.SetAnchoredPosition({r.AnchoredPosition().x, v}); }, to, duration);
}

tween::Tween SizeDelta(RectTransform* rect, glm::vec2 to, float duration) {
    return Make<glm::vec2>(
        rect, [](RectTransform& r) { return r.SizeDelta(); }, [](RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); },
        to, duration);
}

tween::Tween Fade(CanvasGroup* group, float to, float duration) {
    return Make<float>(
        group, [](CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); }, to,
        duration);
}

tween::Tween Fade(Graphic* graphic, float to, float duration) {
    return Make<float>(
        graphic, [](Graphic& g) { return g.Alpha(); }, [](Graphic& g, float v) { g.SetAlpha(v); }, to, duration);
}

tween::Tween Color(Graphic* graphic, glm::vec4 to, float duration) {
    return Make<glm::vec4>(
        graphic, [](Graphic& g) { return g.Color(); }, [](Graphic& g, glm::vec4 v) { g.SetColor(v); }, to, duration);
}

tween::Tween FillAmount(Image* image, float to, float duration) {
    return Make<float>(
        image, [](Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, to, duration);
}

tween::Tween NormalizedPosition(ScrollRect* scroll, glm::vec2 to, float duration) {
    return Make<glm::vec2>(
        scroll, [](ScrollRect& s) { return s.NormalizedPosition(); },
        [](ScrollRect& s, glm::vec2 v) { s.SetNormalizedPosition(v); }, to, duration);
}

}  // namespace eng::ui::tweens
