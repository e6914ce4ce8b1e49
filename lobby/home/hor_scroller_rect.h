#pragma once

#include <functional>

#include "engine/core/weak.h"
#include "engine/ui/scroll_rect.h"

namespace Orvane {

// The lobby's tab pager: slides to a tab by rate, and hands drags across its own axis to
// an outer scroll list when it has one.
class HorScrollerRect : public eng::ui::ScrollRect {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };
    static constexpr float kSlideSeconds = 0.2f;

    HorScrollerRect() = default;
    HorScrollerRect(const HorScrollerRect&) = default;

    // Content's anchored x to singleW - content width * rate, over 0.2 s.
    void DoByRate(float rate, float singleW);
    void AddAction(std::function<void(eng::ui::PointerEventData&)> begincb,
                   std::function<void(eng::ui::PointerEventData&)> endcb);
    void SetExScrollRect(eng::ui::ScrollRect* scrollRect) { parent_ = scrollRect; }
    bool isDraging() const { return isDraging_; }
    Direction DragDirection() const { return dragDirection_; }

    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;
    void OnScroll(eng::ui::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    bool ToParent() const;

    Direction curDirection_ = Direction::Horizontal;
    Direction dragDirection_ = Direction::Horizontal;
    eng::Weak<eng::ui::ScrollRect> parent_;
    std::function<void(eng::ui::PointerEventData&)> endAction_, beginAction_;
    bool isDraging_ = false;
};

}  // namespace Orvane
