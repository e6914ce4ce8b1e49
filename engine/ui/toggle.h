#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

struct Registration;

class ToggleGroup;

// An on/off control; in a group, turning one on turns the others off first.
// The value-changed listeners hear every change: in a group switch the toggle going
// off reports before the one going on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    friend struct Registration;
    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // The check mark, shown while on.
    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* g);
    UiEvent<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheck();

    bool isOn_ = false;
    Weak<ToggleGroup> group_;
    Weak<Graphic> graphic_;
    UiEvent<bool> onValueChanged_;
};

class ToggleGroup : public Component {
public:
    friend struct Registration;
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : Component(other), allowSwitchOff_(other.allowSwitchOff_) {}

    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns every other toggle of the group off (they report), leaving t on.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // With switch-off not allowed, one toggle is on: the first one if none was.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    bool allowSwitchOff_ = false;
    std::vector<Weak<Toggle>> toggles_;
};

}  // namespace eng::ui
