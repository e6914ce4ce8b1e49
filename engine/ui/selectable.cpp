#include "engine/ui/selectable.h"

#include "engine/ui/canvas.h"

namespace eng::ui {

bool Selectable::IsInteractable() const { return interactable_ && GroupsAllowInteraction(GetGameObject()); }

SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    inside_ = false;
    pressBegan_ = false;
}

bool Selectable::AcceptClick() {
    const bool began = pressBegan_;
    pressBegan_ = false;
    return began && IsActiveAndEnabled() && IsInteractable();
}

void Selectable::OnCloned(const ObjectRemap& remap) { targetGraphic_ = remap.Map(targetGraphic_.Get()); }

void Selectable::OnPointerDown(PointerEventData& e) {
    (void)e;
    pressed_ = true;
    pressBegan_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
    (void)e;
    pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData& e) {
    (void)e;
    inside_ = true;
}
void Selectable::OnPointerExit(PointerEventData& e) {
    (void)e;
    inside_ = false;
}

void Button::OnPointerClick(PointerEventData& e) {
    (void)e;
    if (AcceptClick()) onClick_.Invoke();
}

void Button::OnCloned(const ObjectRemap& remap) {
    Selectable::OnCloned(remap);
    onClick_.Remap(remap);
}

}  // namespace eng::ui
