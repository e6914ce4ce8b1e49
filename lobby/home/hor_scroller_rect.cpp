/*
 * Scrolls along one axis and passes drags across that axis to an outer scroll list. OnBeginDrag
 * picks the drag's axis once, and the later handlers reuse that choice through ToParent, so one
 * gesture goes to one receiver from begin to end. DoByRate moves the content by tween, apart from
 * any drag.
 */
#include "lobby/home/hor_scroller_rect.h"

#include <cmath>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace Orvane {

using eng::ui::PointerEventData;

void HorScrollerRect::Awake() {
    // ToParent compares drags with this axis, so it must be set before the first one arrives.
    curDirection_ = Horizontal() ? Direction::Horizontal : Direction::Vertical;
}

void HorScrollerRect::DoByRate(float rate, float singleW) {
    eng::ui::RectTransform* content = Content();
    if (content == nullptr) return;
    // Ends a slide still running on the content, so two tweens never drive its x together.
    eng::tween::Complete(content);
    // With a content width of 3000 and singleW 1000, rate 1/3 gives x 0 and rate 2/3 gives x
    // -1000.
    eng::ui::tweens::AnchorPosX(content, singleW - content->GetRect().width * rate, kSlideSeconds);
}

void HorScrollerRect::AddAction(std::function<void(PointerEventData&)> begincb,
                                std::function<void(PointerEventData&)> endcb) {
    // Replaces the earlier pair; an empty function is allowed, as both are tested before the call.
    beginAction_ = std::move(begincb);
    endAction_ = std::move(endcb);
}

bool HorScrollerRect::ToParent() const { return parent_ && dragDirection_ != curDirection_; }

void HorScrollerRect::OnBeginDrag(PointerEventData& e) {
    // equal movement counts as vertical
    dragDirection_ = std::abs(e.delta.x) > std::abs(e.delta.y) ? Direction::Horizontal : Direction::Vertical;
    if (ToParent()) {
        eng::ui::events::Execute<eng::ui::IBeginDragHandler>(parent_->GetGameObject(), e,
                                                              &eng::ui::IBeginDragHandler::OnBeginDrag);
        return;
    }
    eng::ui::ScrollRect::OnBeginDrag(e);
    // Set before the callback, which thus sees isDraging() true; a drag given to the parent
    // changes neither.
    isDraging_ = true;
    if (beginAction_) beginAction_(e);
}

void HorScrollerRect::OnDrag(PointerEventData& e) {
    if (ToParent()) {
        eng::ui::events::Execute<eng::ui::IDragHandler>(parent_->GetGameObject(), e, &eng::ui::IDragHandler::OnDrag);
        return;
    }
    eng::ui::ScrollRect::OnDrag(e);
}

void HorScrollerRect::OnScroll(PointerEventData& e) {
    // Wheel events choose no axis themselves and follow that of the last drag begun.
    if (ToParent()) {
        eng::ui::events::Execute<eng::ui::IScrollHandler>(parent_->GetGameObject(), e,
                                                           &eng::ui::IScrollHandler::OnScroll);
        return;
    }
    eng::ui::ScrollRect::OnScroll(e);
}

void HorScrollerRect::OnEndDrag(PointerEventData& e) {
    if (ToParent()) {
        eng::ui::events::Execute<eng::ui::IEndDragHandler>(parent_->GetGameObject(), e,
                                                            &eng::ui::IEndDragHandler::OnEndDrag);
        return;
    }
    eng::ui::ScrollRect::OnEndDrag(e);
    isDraging_ = false;
    if (endAction_) endAction_(e);
}

}  // namespace Orvane
