#pragma once

namespace eng::tween {

// Easing curves, numbered as the game's data numbers them: 0 means "none
// named" and takes the default (OutQuad); then linear; then in, out and in-out
// of each family in this order.
enum class Ease : int {
    Unset = 0,
    Linear = 1,
    InSine = 2, OutSine, InOutSine,
    InQuad = 5, OutQuad, InOutQuad,
    InCubic = 8, OutCubic, InOutCubic,
    InQuart = 11, OutQuart, InOutQuart,
    InQuint = 14, OutQuint, InOutQuint,
    InExpo = 17, OutExpo, InOutExpo,
    InCirc = 20, OutCirc, InOutCirc,
    InElastic = 23, OutElastic, InOutElastic,
    InBack = 26, OutBack, InOutBack,
    InBounce = 29, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for t in [0, 1]: 0 at 0 and 1 at 1; elastic and back
// curves leave [0, 1] on the way. Unset and numbers outside the table ease as
// the default.
float Evaluate(Ease ease, float t);

}  // namespace eng::tween
