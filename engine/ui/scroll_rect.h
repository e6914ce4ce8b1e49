#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

struct Registration;

class Scrollbar;

// A content rect dragged inside a viewport, with inertia and an elastic edge.
// Normalised positions run 0..1: horizontal 0 shows the left end, vertical 0 the
// bottom end. The drag handlers are virtual; a subclass that routes drags elsewhere
// overrides them and calls these for the drags it keeps.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    // The own rect when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { viewport_ = v; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType m) { movement_ = m; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the speed kept after one second.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }
    Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* VerticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    bool IsDragging() const { return dragging_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // Raised with the normalised position whenever the content or the bounds moved.
    UiEvent<glm::vec2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // Content and view rects in the viewport's space.
    Rect ViewBounds();
    Rect ContentBounds();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    friend struct Registration;
    void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void UpdateScrollbars();
    void OnScrollbarH(float v) { SetNormalizedPosition(v, 0); }
    void OnScrollbarV(float v) { SetNormalizedPosition(v, 1); }

    Weak<RectTransform> content_;
    Weak<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    Weak<Scrollbar> horizontalScrollbar_;
    Weak<Scrollbar> verticalScrollbar_;
    UiEvent<glm::vec2> onValueChanged_;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    Rect viewBounds_, contentBounds_;
    Rect prevViewBounds_, prevContentBounds_;
    glm::vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
};

// A bar whose handle shows (and sets) a 0..1 value.
class Scrollbar : public Component, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // Handle length as a fraction of the bar.
    float Size() const { return size_; }
    void SetSize(float s);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }
    RectTransform* Handle() const { return handle_.Get(); }
    void SetHandle(RectTransform* h) { handle_ = h; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    UiEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnCloned(const ObjectRemap& remap) override;

private:
    friend struct Registration;
    void Set(float v, bool notify);
    void PlaceHandle();
    void FromPointer(PointerEventData& e);

    float value_ = 0.0f;
    float size_ = 0.2f;
    Direction direction_ = Direction::LeftToRight;
    Weak<RectTransform> handle_;
    bool interactable_ = true;
    UiEvent<float> onValueChanged_;
};

}  // namespace eng::ui
