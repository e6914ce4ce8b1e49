#include "engine/ui/toggle.h"

namespace eng::ui {

void Toggle::Awake() {
    Selectable::Awake();
    if (auto* g = group_.Get()) g->RegisterToggle(this);
}

void Toggle::OnEnable() {
    if (auto* g = group_.Get()) g->RegisterToggle(this);
    ShowCheck();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::OnCloned(const ObjectRemap& remap) {
    Selectable::OnCloned(remap);
    // a copy wakes before its references are remapped: move it from the original's group to its own
    ToggleGroup* old = group_.Get();
    group_ = remap.Map(old);
    if (old != group_.Get()) {
        if (old != nullptr) old->UnregisterToggle(this);
        if (auto* g = group_.Get()) g->RegisterToggle(this);
    }
    graphic_ = remap.Map(graphic_.Get());
    onValueChanged_.Remap(remap);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    if (group != nullptr) {
        group->RegisterToggle(this);
        if (isOn_ && IsActiveAndEnabled()) group->NotifyToggleOn(this);
    }
}

void Toggle::SetCheckGraphic(Graphic* g) {
    graphic_ = g;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (auto* g = graphic_.Get()) g->SetRendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ToggleGroup* group = group_.Get();
    if (group != nullptr) {
        // turned on while its page is hidden it still turns the others off, so the group
        // never shows two on once the page is back
        bool live = group->IsActiveAndEnabled() && IsActiveAndEnabled();
        if (isOn_ || (live && !group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            isOn_ = true;
            group->NotifyToggleOn(this, notify);
        }
    }
    ShowCheck();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    (void)e;
    if (!AcceptClick()) return;
    // a tap on the on toggle of a group that must keep one on reports an unchanged true (see Set)
    SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& w : toggles_) {
        if (w && w->IsOn()) return true;
    }
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& w : toggles_) {
        if (w && w->IsActiveAndEnabled()) out.push_back(w.Get());
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff_;
    allowSwitchOff_ = true;
    for (auto& w : std::vector<Weak<Toggle>>(toggles_)) {
        if (w) w->Set(false, notify);
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    for (auto& w : std::vector<Weak<Toggle>>(toggles_)) {
        Toggle* other = w.Get();
        if (other == nullptr || other == t || !other->isOn_) continue;
        other->isOn_ = false;
        other->ShowCheck();
        if (notify) other->onValueChanged_.Invoke(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    std::erase_if(toggles_, [](const Weak<Toggle>& w) { return !w; });
    for (auto& w : toggles_) {
        if (w.Get() == t) return;
    }
    toggles_.push_back(Weak<Toggle>(t));
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Weak<Toggle>& w) { return !w || w.Get() == t; });
}

void ToggleGroup::EnsureValidState() {
    auto active = ActiveToggles();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !active.empty()) {
        active.front()->SetIsOn(true);
        NotifyToggleOn(active.front());
    }
    Toggle* firstOn = nullptr;
    for (Toggle* t : active) {
        if (!t->IsOn()) continue;
        if (firstOn == nullptr) {
            firstOn = t;
        } else {
            t->SetIsOn(false);
        }
    }
}

}  // namespace eng::ui
