/*
 * Holds two separate things: helpers that scroll a view to one of its children, and a component
 * that fits its rect to the screen's safe area. ScrollToItem starts ScrollToItemRoutine on the
 * view, which turns the item index into a normalized target, passes it through the layout
 * arithmetic and moves there frame by frame. SafeArea looks up its rect in Awake and applies the
 * reported area once in Start; later changes need a call to ApplySafeArea.
 */
#include "framework/widgets/safe_area.h"

#include <algorithm>

#include "engine/async/component_routines.h"
#include "engine/async/waits.h"
#include "engine/core/teardown.h"
#include "engine/loop/time.h"

namespace Orvane {

namespace ScrollRectExtensions {

namespace {

// A view that scrolls both ways is treated as horizontal. A null view, missing content or missing
// layout group ends in null, which padding and spacing turn into zeros.
const eng::ui::HorizontalOrVerticalLayoutGroup* Group(eng::ui::ScrollRect* scrollRect) {
    eng::ui::RectTransform* content = scrollRect != nullptr ? scrollRect->Content() : nullptr;
    if (content == nullptr) return nullptr;
    if (scrollRect->Horizontal()) return content->GetComponent<eng::ui::HorizontalLayoutGroup>();
    if (scrollRect->Vertical()) return content->GetComponent<eng::ui::VerticalLayoutGroup>();
    return nullptr;
}

int ChildCount(eng::ui::ScrollRect* scrollRect) {
    eng::ui::RectTransform* content = scrollRect->Content();
    return content != nullptr ? content->ChildCount() : 0;
}

// E x p / E: p itself unless the view cannot scroll at all.
float Scaled(float extent, float p) {
    // A zero extent would give 0 / 0, which is NaN, so p is handed back unchanged.
    return extent != 0.0f ? extent * p / extent : p;
}

}  // namespace

eng::ui::Padding padding(eng::ui::ScrollRect* scrollRect) {
    const auto* group = Group(scrollRect);
    return group != nullptr ? group->GetPadding() : eng::ui::Padding{};
}

float spacing(eng::ui::ScrollRect* scrollRect) {
    const auto* group = Group(scrollRect);
    return group != nullptr ? group->Spacing() : 0.0f;
}

namespace {

// The scrollable extent along one axis (0 across, 1 up), as the layout lays the content out.
float Position(eng::ui::ScrollRect* scrollRect, float p, int axis) {
    eng::ui::RectTransform* content = scrollRect->Content();
    eng::ui::RectTransform* viewport = scrollRect->Viewport();
    if (content == nullptr || viewport == nullptr) return p;
    const eng::ui::Padding pad = padding(scrollRect);
    const float ends = static_cast<float>(axis == 0 ? pad.left + pad.right : pad.top + pad.bottom);
    const float view = axis == 0 ? viewport->GetRect().width : viewport->GetRect().height;
    // Content of 1000 with padding 10 + 10, four children spaced by 5 and a view of 400 gives 1000
    // + 20 + 15 - 400 = 635.
    const float extent = content->SizeDelta()[axis] + ends +
                         spacing(scrollRect) * static_cast<float>(ChildCount(scrollRect) - 1) - view;
    return Scaled(extent, p);
}

}  // namespace

float CalculateHorizontalPosition(eng::ui::ScrollRect* scrollRect, float p) {
    return Position(scrollRect, p, 0);
}
float CalculateVerticalPosition(eng::ui::ScrollRect* scrollRect, float p) {
    return Position(scrollRect, p, 1);
}

eng::Routine ScrollToItemRoutine(eng::ui::ScrollRect* scrollRect, int itemIndex, float duration) {
    // The view can be destroyed while the routine is suspended, so this weak reference is checked
    // after each wait before the raw pointer is used again.
    eng::Weak<eng::ui::ScrollRect> view(scrollRect);
    co_await eng::WaitForFixedStep{};
    if (view.Get() == nullptr) co_return;
    const int n = ChildCount(scrollRect);
    glm::vec2 target = scrollRect->NormalizedPosition();
    // With fewer than two children there is nowhere to go.
    if (n < 2) co_return;
    // The first child maps to 0 and the last to 1: with five children, index 2 gives 2 / 4 = 0.5.
    // The index is not clamped, so callers must keep it between 0 and n - 1.
    const float p = static_cast<float>(itemIndex) / static_cast<float>(n - 1);
    if (scrollRect->Horizontal()) {
        target.x = CalculateHorizontalPosition(scrollRect, p);
    } else if (scrollRect->Vertical()) {
        target.y = CalculateVerticalPosition(scrollRect, p);
    }
    const glm::vec2 start = scrollRect->NormalizedPosition();
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop and jumps straight to the target.
    while (elapsed < duration) {
        const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
        scrollRect->SetNormalizedPosition(start + (target - start) * k);
        // The clock moves by the physics step per drawn frame, as the shop expects.
        elapsed += eng::Time::FixedDeltaTime();
        co_await eng::WaitForNextFrame{};
        if (view.Get() == nullptr) co_return;
    }
    // Inside the loop k stays below 1, so this last step is what lands exactly on the target.
    scrollRect->SetNormalizedPosition(target);
}

void ScrollToItem(eng::ui::ScrollRect* scrollRect, int itemIndex, float duration) {
    if (scrollRect == nullptr) return;
    eng::StartRoutine(*scrollRect, ScrollToItemRoutine(scrollRect, itemIndex, duration));
}

}  // namespace ScrollRectExtensions

namespace {
eng::Weak<SafeArea> instance;
bool hooked = false;
}  // namespace

SafeArea* SafeArea::Instance() {
    return instance.Get();
}

void SafeArea::Awake() {
    ABehaviour::Awake();
    // The latest component to wake becomes the instance.
    instance = eng::Weak<SafeArea>(this);
    if (!hooked) {
        hooked = true;
        // hooked keeps this to one registration however many components wake; clearing it at
        // teardown lets the next Awake register again.
        eng::teardown::Register([] {
            instance = {};
            hooked = false;
        });
    }
    rectTransform = eng::Weak<eng::ui::RectTransform>(GetComponent<eng::ui::RectTransform>());
}

void SafeArea::Start() {
    ApplySafeArea(eng::screen::SafeArea());
}

void SafeArea::ApplySafeArea(const eng::screen::Rect& safeArea) {
    auto* rect = rectTransform.Get();
    const float w = static_cast<float>(eng::screen::Width());
    const float h = static_cast<float>(eng::screen::Height());
    // Without a rect there is nothing to set, and a zero screen size would divide by zero below.
    if (rect == nullptr || w <= 0.0f || h <= 0.0f) return;
    // On a 1080 x 2400 screen, an area at y 100 with height 2200 and full width gives an upper
    // anchor of (1, 2300 / 2400), about 0.958 of the height.
    rect->SetAnchors({0.0f, 0.0f}, {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h});
}

}  // namespace Orvane
