#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"

namespace Orvane {

// The lobby's corner groups that slide out of view (a tab switch, build mode) and back
// to their rest positions.
class LobbyCorners {
public:
    enum class Axis { X, Y };
    enum class Group { Always, Top, Bottom, Lights };

    struct Slide {
        eng::Weak<eng::ui::RectTransform> rect;
        Axis axis = Axis::X;
        float out = 0.0f;
        float in = 0.0f;
        eng::tween::Ease ease = eng::tween::Ease::OutQuad;
        Group group = Group::Always;
    };

    static constexpr float kOutSeconds = 0.3f;
    static constexpr float kInSeconds = 0.2f;

    void Add(eng::ui::RectTransform* rect, Axis axis, float out, float in, eng::tween::Ease ease, Group group);
    // The Christmas lights slide only while their object is active.
    void SetLights(eng::ui::RectTransform* lights) { lights_ = lights; }

    // Out over 0.3 s, or at once.
    void Hide(bool includeTop, bool includeBottom, bool skipAnim);
    // Back over 0.2 s.
    void Show(bool includeTop, bool includeBottom);
    // Every element at its rest position now, running slides stopped.
    void ResetInstant();

    const std::vector<Slide>& Slides() const { return slides_; }

private:
    void Move(bool outward, bool includeTop, bool includeBottom, float seconds);
    bool Applies(const Slide& s, bool includeTop, bool includeBottom) const;

    std::vector<Slide> slides_;
    eng::Weak<eng::ui::RectTransform> lights_;
};

}  // namespace Orvane
