#pragma once

#include "engine/async/routine.h"
#include "engine/core/weak.h"
#include "engine/system/screen.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ui/a_behaviour.h"

namespace Orvane {

// Smooth scrolling of a scroll view to the n-th child of its content.
namespace ScrollRectExtensions {
// Starts the scroll on the view's own object and returns at once.
void ScrollToItem(eng::ui::ScrollRect* scrollRect, int itemIndex, float duration);
eng::Routine ScrollToItemRoutine(eng::ui::ScrollRect* scrollRect, int itemIndex, float duration);
float CalculateHorizontalPosition(eng::ui::ScrollRect* scrollRect, float normalizedPosition);
float CalculateVerticalPosition(eng::ui::ScrollRect* scrollRect, float normalizedPosition);
// The layout group of the content along the scroll direction; zero when none.
eng::ui::Padding padding(eng::ui::ScrollRect* scrollRect);
float spacing(eng::ui::ScrollRect* scrollRect);
}  // namespace ScrollRectExtensions

// Keeps its rect clear of the screen's cut-outs at the top and right: the top and
// right anchors follow the safe area that the system reports, the bottom and left
// stay at the screen's edges.
class SafeArea : public ABehaviour {
public:
    SafeArea() = default;
    SafeArea(const SafeArea& other) : ABehaviour(other) {}

    void ApplySafeArea(const eng::screen::Rect& safeArea);
    static SafeArea* Instance();

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Weak<eng::ui::RectTransform> rectTransform;
};

}  // namespace Orvane
