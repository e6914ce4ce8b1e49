#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

struct Registration;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// A control the pointer can press. Subclasses override the pointer handlers and
// call the base handler first.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    friend struct Registration;
    Selectable(const Selectable&) = default;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable and not switched off by a canvas group above.
    bool IsInteractable() const;
    // Graphic that shows the control's state; settable at run time.
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    SelectionState CurrentState() const;
    bool IsPressed() const { return pressed_ && inside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnDisable() override;
    void OnCloned(const ObjectRemap& remap) override;
    // A click is the end of a press that began on this control while it was shown: true
    // once per such press, while active and interactable.
    bool AcceptClick();

private:
    bool interactable_ = true;
    Weak<Graphic> targetGraphic_;
    bool pressed_ = false;
    bool inside_ = false;
    bool pressBegan_ = false;  // cleared when hidden, so a press held across a hide is no press
};

// Runs its click listeners when released over itself after a press, while it is
// active and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    friend struct Registration;
    Button() = default;
    Button(const Button&) = default;

    UiEvent<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& e) override;

protected:
    using Selectable::AcceptClick;

protected:
    void OnCloned(const ObjectRemap& remap) override;

private:
    UiEvent<> onClick_;
};

}  // namespace eng::ui
