#pragma once

#include <glm/glm.hpp>

#include "engine/tween/tween.h"

// Tweens of UI values, each with the component it writes as its target (kill and
// complete by target find them; they die with it). A null component gives an
// empty handle.
namespace eng::ui {

class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;

namespace tweens {
tween::Tween AnchorPos(RectTransform* rect, glm::vec2 to, float duration);
tween::Tween AnchorPosX(RectTransform* rect, float to, float duration);
tween::Tween AnchorPosY(RectTransform* rect, float to, float duration);
tween::Tween SizeDelta(RectTransform* rect, glm::vec2 to, float duration);
tween::Tween Fade(CanvasGroup* group, float to, float duration);
tween::Tween Fade(Graphic* graphic, float to, float duration);
tween::Tween Color(Graphic* graphic, glm::vec4 to, float duration);
tween::Tween FillAmount(Image* image, float to, float duration);
tween::Tween NormalizedPosition(ScrollRect* scroll, glm::vec2 to, float duration);
}  // namespace tweens

}  // namespace eng::ui
