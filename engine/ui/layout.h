#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_generation.h"

namespace eng::ui {

struct Registration;

// Where children sit inside the space a group gives them.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    // summed as floats: a template may give any int, and an int sum could overflow
    float Horizontal() const { return static_cast<float>(left) + static_cast<float>(right); }
    float Vertical() const { return static_cast<float>(top) + static_cast<float>(bottom); }
    friend bool operator==(const Padding&, const Padding&) = default;
};

// Overrides the sizes a child reports to its group; -1 leaves a value to the
// child's other components.
class LayoutElement : public Component, public ILayoutElement {
public:
    friend struct Registration;
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { SetSetting(ignoreLayout_, on); }
    void SetMinWidth(float v) { SetSetting(minWidth_, v); }
    void SetMinHeight(float v) { SetSetting(minHeight_, v); }
    void SetPreferredWidth(float v) { SetSetting(preferredWidth_, v); }
    void SetPreferredHeight(float v) { SetSetting(preferredHeight_, v); }
    void SetFlexibleWidth(float v) { SetSetting(flexibleWidth_, v); }
    void SetFlexibleHeight(float v) { SetSetting(flexibleHeight_, v); }
    void SetLayoutPriority(int p) { SetSetting(priority_, p); }

    float MinWidth() const override { return minWidth_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return priority_; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f, minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f, preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f, flexibleHeight_ = -1.0f;
    int priority_ = 1;
};

// Arranges its child rects. The four steps run in this order in a rebuild:
// CalculateLayoutInputHorizontal, SetLayoutHorizontal, CalculateLayoutInputVertical,
// SetLayoutVertical; each may also be called directly. Children that are active
// themselves take part even while the group's own object is inactive, so a
// forced rebuild can lay out a page that is not shown yet.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    friend struct Registration;
    LayoutGroup(const LayoutGroup&) = default;

    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding p) { SetSetting(padding_, p); }
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { SetSetting(alignment_, a); }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }

    RectTransform* Rect() const { return AsRect(GetTransform()); }
    const std::vector<RectTransform*>& RectChildren() const { return children_; }

protected:
    LayoutGroup() = default;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1.0f) const;

    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children_;
    glm::vec2 totalMin_{0.0f}, totalPreferred_{0.0f}, totalFlexible_{0.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    friend struct Registration;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { SetSetting(spacing_, s); }
    bool ChildForceExpandWidth() const { return expandWidth_; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpand(bool width, bool height) {
        SetSetting(expandWidth_, width);
        SetSetting(expandHeight_, height);
    }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControlSize(bool width, bool height) {
        SetSetting(controlWidth_, width);
        SetSetting(controlHeight_, height);
    }
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool on) { SetSetting(reverse_, on); }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    bool Control(int axis) const { return axis == 0 ? controlWidth_ : controlHeight_; }
    bool Expand(int axis) const { return axis == 0 ? expandWidth_ : expandHeight_; }

    std::vector<glm::vec3> childSizes_[2];  // min, preferred, flexible per child, from the last calculation
    float spacing_ = 0.0f;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    friend struct Registration;
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    glm::vec2 CellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s) { SetSetting(cellSize_, s); }
    glm::vec2 Spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s) { SetSetting(spacing_, s); }
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { SetSetting(startCorner_, c); }
    StartAxis GetStartAxis() const { return startAxis_; }
    void SetStartAxis(StartAxis a) { SetSetting(startAxis_, a); }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) { SetSetting(constraint_, c); }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { SetSetting(constraintCount_, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rect to what its content asks for (a group's or a text's size).
class ContentSizeFitter : public Component, public ILayoutController {
public:
    friend struct Registration;
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode HorizontalFit() const { return horizontalFit_; }
    FitMode VerticalFit() const { return verticalFit_; }
    void SetHorizontalFit(FitMode m) { SetSetting(horizontalFit_, m); }
    void SetVerticalFit(FitMode m) { SetSetting(verticalFit_, m); }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

// What the enabled layout components of an object say about its size.
namespace layout_utility {
// min, preferred (at least min) and flexible in one pass.
glm::vec3 Sizes(const RectTransform& rect, int axis);
float MinSize(const RectTransform& rect, int axis);
float PreferredSize(const RectTransform& rect, int axis);
float FlexibleSize(const RectTransform& rect, int axis);
}  // namespace layout_utility

// Runs the four layout steps over every group, fitter and layout element under
// root, children's sizes before their parents'. With includeInactive, inactive
// objects are laid out too.
void ForceRebuildLayoutImmediate(RectTransform* root, bool includeInactive = false);

// The layout phase's pass over every root canvas; setters write only what changed.
void RebuildChangedLayouts();

}  // namespace eng::ui
