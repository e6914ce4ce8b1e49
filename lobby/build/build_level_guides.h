#pragma once

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "puzzle/guide/guide_command.h"

namespace eng {
class Transform;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

namespace Orvane {

// Points at a button on another page: lifts it above the overlay's mask, puts the finger
// on it and ends at its click. A target that is missing or hidden when the step begins
// ends the step unrecorded, so it comes again; a target that hides meanwhile ends it too.
class ButtonGuideStep : public GuideCommand {
public:
    void Init() override;
    void Destroy() override;
    void Update(float deltaTime) override;

protected:
    // The button to point at, or null; the page whose overlay order to sit above, or null.
    virtual eng::ui::Button* FindTarget(int* pageOrder) = 0;
    virtual bool KeepScale() const { return false; }

private:
    void OnClick() { Finish(); }
    void Skip();

    eng::Weak<eng::ui::Button> button_;
    eng::Weak<eng::Transform> parent_;
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec3 scale_{1.0f};
};

// After the first home: the lobby's home list button, while the lobby shows the home tab.
class GuideCommondBuildLevel1 : public ButtonGuideStep {
public:
    GuideType GetGuideType() const override { return GuideType::BuildLevel1; }

protected:
    eng::ui::Button* FindTarget(int* pageOrder) override;
};

// Then, on the home list, the bonus level of the first home.
class GuideCommondBuildLevel2 : public ButtonGuideStep {
public:
    GuideType GetGuideType() const override { return GuideType::BuildLevel2; }

protected:
    eng::ui::Button* FindTarget(int* pageOrder) override;
    bool KeepScale() const override { return true; }
};

// Registers both steps with the tutorial (after its own start).
void AddBuildLevelGuides();

}  // namespace Orvane
