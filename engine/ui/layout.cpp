#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

#include "engine/scene/changes.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

namespace eng::ui {

namespace layout_utility {

namespace {
template <typename F>
float Query(const RectTransform& rect, F&& get, float fallback) {
    const GameObject* go = rect.GetGameObject();
    if (go == nullptr) return fallback;
    float best = fallback;
    int bestPriority = INT_MIN;
    int n = go->ComponentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled() || (KindOf(c) & kKindLayoutElement) == 0) continue;
        ILayoutElement* e = AsLayoutElement(c);
        if (e == nullptr) continue;
        if ((KindOf(c) & kKindLayoutElementComponent) != 0 && static_cast<LayoutElement*>(c)->IgnoreLayout()) continue;
        float v = get(*e);
        if (v < 0.0f) continue;
        int p = e->LayoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}
}  // namespace

glm::vec3 Sizes(const RectTransform& rect, int axis) {
    const GameObject* go = rect.GetGameObject();
    glm::vec3 best(0.0f);
    glm::ivec3 priority(INT_MIN);
    if (go == nullptr) return best;
    int n = go->ComponentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled()) continue;
        ILayoutElement* e = AsLayoutElement(c);
        if (e == nullptr) continue;
        if ((KindOf(c) & kKindLayoutElementComponent) != 0 && static_cast<LayoutElement*>(c)->IgnoreLayout()) continue;
        glm::vec3 v = axis == 0 ? glm::vec3(e->MinWidth(), e->PreferredWidth(), e->FlexibleWidth())
                                : glm::vec3(e->MinHeight(), e->PreferredHeight(), e->FlexibleHeight());
        int p = e->LayoutPriority();
        for (int k = 0; k < 3; ++k) {
            if (v[k] < 0.0f) continue;
            if (p > priority[k]) {
                best[k] = v[k];
                priority[k] = p;
            } else if (p == priority[k] && v[k] > best[k]) {
                best[k] = v[k];
            }
        }
    }
    best.y = std::max(best.x, best.y);
    return best;
}

float MinSize(const RectTransform& rect, int axis) {
    return Query(rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.MinWidth() : e.MinHeight(); }, 0.0f);
}

float PreferredSize(const RectTransform& rect, int axis) {
    float pref = Query(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.PreferredWidth() : e.PreferredHeight(); }, 0.0f);
    return std::max(MinSize(rect, axis), pref);
}

float FlexibleSize(const RectTransform& rect, int axis) {
    return Query(rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight(); },
                 0.0f);
}

}  // namespace layout_utility

namespace {
void CollectChildren(const Component& group, std::vector<RectTransform*>& out) {
    out.clear();
    const GameObject* go = group.GetGameObject();
    if (go == nullptr) return;
    int n = go->ChildCount();
    for (int i = 0; i < n; ++i) {
        GameObject* child = go->GetChild(i);
        if (child == nullptr || !child->IsAlive() || !child->ActiveSelf()) continue;
        Transform* t = child->GetTransform();
        if (t == nullptr || (KindOf(t) & kKindRectTransform) == 0) continue;
        auto* rect = static_cast<RectTransform*>(t);
        bool ignore = false;
        int n = child->ComponentCount();
        for (int k = 0; k < n && !ignore; ++k) {
            Component* c = child->GetComponentAt(k);
            if (c == nullptr || !c->IsAlive() || (KindOf(c) & kKindLayoutElementComponent) == 0) continue;
            auto* le = static_cast<LayoutElement*>(c);
            ignore = le->Enabled() && le->IgnoreLayout();
        }
        if (!ignore) out.push_back(rect);
    }
}
}  // namespace

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(*this, children_); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(alignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    RectTransform* rect = Rect();
    float available = rect != nullptr ? rect->Size()[axis] : 0.0f;
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (child == nullptr) return;
    child->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
    if (size >= 0.0f) {
        glm::vec2 delta = child->SizeDelta();
        delta[axis] = size;
        child->SetSizeDelta(delta);
    }
    float s = child->SizeDelta()[axis];
    glm::vec2 anchored = child->AnchoredPosition();
    anchored[axis] = axis == 0 ? pos + s * child->Pivot()[axis] : -pos - s * (1.0f - child->Pivot()[axis]);
    child->SetAnchoredPosition(anchored);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    if (!Control(axis)) {
        min = child->SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        glm::vec3 v = layout_utility::Sizes(*child, axis);
        min = v.x;
        preferred = v.y;
        flexible = v.z;
    }
    if (Expand(axis)) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    bool alongOther = isVertical != (axis == 1);
    auto& sizes = childSizes_[axis];
    sizes.clear();
    for (RectTransform* child : children_) {
        float min, pref, flex;
        ChildSizes(child, axis, min, pref, flex);
        sizes.emplace_back(min, pref, flex);
        if (alongOther) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(pref + padding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += pref + spacing_;
            totalFlexible += flex;
        }
    }
    if (!alongOther && !children_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rect = Rect();
    if (rect == nullptr) return;
    float size = rect->Size()[axis];
    bool alongOther = isVertical != (axis == 1);
    float alignment = AlignmentOnAxis(axis);
    int count = static_cast<int>(children_.size());
    auto& sizes = childSizes_[axis];
    if (static_cast<int>(sizes.size()) != count) {
        sizes.clear();
        for (RectTransform* child : children_) {
            float min, pref, flex;
            ChildSizes(child, axis, min, pref, flex);
            sizes.emplace_back(min, pref, flex);
        }
    }
    if (alongOther) {
        float inner = size - (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
        for (int i = 0; i < count; ++i) {
            RectTransform* child = children_[static_cast<size_t>(i)];
            float min = sizes[static_cast<size_t>(i)].x, pref = sizes[static_cast<size_t>(i)].y,
                  flex = sizes[static_cast<size_t>(i)].z;
            // a child's minimum wins over a group too small for it
            float required = std::max(min, std::min(inner, flex > 0.0f ? size : pref));
            float start = StartOffset(axis, required);
            if (Control(axis)) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offset = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offset);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding_.left : padding_.top;
    float multiplier = 0.0f;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0.0f) {
        if (totalFlexible_[axis] == 0.0f) {
            pos = StartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding_.Horizontal() : padding_.Vertical()));
        } else {
            multiplier = surplus / totalFlexible_[axis];
        }
    }
    float lerp = 0.0f;
    if (totalMin_[axis] != totalPreferred_[axis]) {
        lerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.0f, 1.0f);
    }
    for (int i = 0; i < count; ++i) {
        size_t at = static_cast<size_t>(reverse_ ? count - 1 - i : i);
        RectTransform* child = children_[at];
        float min = sizes[at].x, pref = sizes[at].y, flex = sizes[at].z;
        float childSize = min + (pref - min) * lerp + flex * multiplier;
        if (Control(axis)) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offset = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offset);
        }
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren(*this, children_);
    CalcAlongAxis(1, false);
}
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren(*this, children_);
    CalcAlongAxis(1, true);
}

namespace {
// A template writes the count directly, past the setter's check: below 1 means one line.
int FixedCount(int count) { return count < 1 ? 1 : count; }

// Lines of `per` needed for n cells (n >= 0, per >= 1), without the overflow of n + per - 1.
int LinesFor(int n, int per) { return n == 0 ? 0 : (n - 1) / per + 1; }

// Cells of `step` that fit in `space`, at least one; template sizes may make the
// quotient too large (or not a number) for an int.
int CellsThatFit(float space, float step) {
    const float cells = std::floor((space + 0.001f) / step);
    if (!(cells >= 1.0f)) return 1;
    if (cells >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(cells);
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(children_.size());
    int count = FixedCount(constraintCount_);
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = LinesFor(n, count);
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = padding_.Horizontal();
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren(*this, children_);
    int n = static_cast<int>(children_.size());
    int count = FixedCount(constraintCount_);
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = LinesFor(n, count);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        RectTransform* rect = Rect();
        float width = rect != nullptr ? rect->Size().x : 0.0f;
        float step = cellSize_.x + spacing_.x;
        int perRow = step <= 0.0f ? std::max(1, n) : CellsThatFit(width - padding_.Horizontal() + spacing_.x, step);
        minRows = LinesFor(n, perRow);
    }
    float size = padding_.Vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(size, size, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    RectTransform* rect = Rect();
    if (rect == nullptr) return;
    int n = static_cast<int>(children_.size());
    if (axis == 0) {
        for (RectTransform* child : children_) {
            child->SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, 1.0f));
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    glm::vec2 size = rect->Size();
    int countX = 1, countY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        countX = FixedCount(constraintCount_);
        if (n > countX) countY = LinesFor(n, countX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        countY = FixedCount(constraintCount_);
        if (n > countY) countX = LinesFor(n, countY);
    } else {
        // cells that take no room all fit on one line: as many as there are children
        countX = cellSize_.x + spacing_.x <= 0.0f
                     ? std::max(1, n)
                     : CellsThatFit(size.x - padding_.Horizontal() + spacing_.x, cellSize_.x + spacing_.x);
        countY = cellSize_.y + spacing_.y <= 0.0f
                     ? std::max(1, n)
                     : CellsThatFit(size.y - padding_.Vertical() + spacing_.y, cellSize_.y + spacing_.y);
    }
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int perMain, actualX, actualY;
    if (n == 0) return;
    if (startAxis_ == StartAxis::Horizontal) {
        perMain = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, LinesFor(n, perMain));
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, LinesFor(n, perMain));
    }
    glm::vec2 required(actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                       actualY * cellSize_.y + (actualY - 1) * spacing_.y);
    glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis_ == StartAxis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform* child = children_[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
    }
}

void ContentSizeFitter::Fit(int axis) {
    auto* rect = AsRect(GetTransform());
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (rect == nullptr || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? layout_utility::MinSize(*rect, axis)
                                                : layout_utility::PreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

namespace {

struct Scratch {
    std::vector<ILayoutElement*> elements;      // children before parents
    std::vector<ILayoutController*> controllers;  // parents before children
};

void Collect(GameObject* go, bool includeInactive, Scratch& s) {
    if (go == nullptr || !go->IsAlive()) return;
    if (!includeInactive && !go->ActiveInHierarchy()) return;
    size_t firstController = s.controllers.size();
    int n = go->ComponentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled()) continue;
        if (ILayoutController* ctl = AsLayoutController(c)) {
            // a fitter sizes its own rect before the groups on it place the children
            if (dynamic_cast<ContentSizeFitter*>(c) != nullptr) {  // rare: only on controllers
                s.controllers.insert(s.controllers.begin() + static_cast<std::ptrdiff_t>(firstController), ctl);
            } else {
                s.controllers.push_back(ctl);
            }
        }
    }
    int children = go->ChildCount();
    for (int i = 0; i < children; ++i) Collect(go->GetChild(i), includeInactive, s);
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAt(i);
        if (c == nullptr || !c->IsAlive() || !c->Enabled()) continue;
        if (ILayoutElement* e = AsLayoutElement(c)) s.elements.push_back(e);
    }
}

void Run(Scratch& s) {
    for (auto* e : s.elements) e->CalculateLayoutInputHorizontal();
    for (auto* c : s.controllers) c->SetLayoutHorizontal();
    for (auto* e : s.elements) e->CalculateLayoutInputVertical();
    for (auto* c : s.controllers) c->SetLayoutVertical();
}

Scratch& Shared() {
    static Scratch s;
    return s;
}

}  // namespace

void ForceRebuildLayoutImmediate(RectTransform* root, bool includeInactive) {
    if (root == nullptr) return;
    Scratch s;
    Collect(root->GetGameObject(), includeInactive, s);
    Run(s);
}

void RebuildChangedLayouts() {
    // A pass that changed nothing left a fixed point: until an object, a rect's pose or
    // a UI setting changes again, the next pass would change nothing either.
    static std::uint64_t settledAt[3] = {0, 0, 0};
    auto stamp = [](std::uint64_t out[3]) {
        out[0] = changes::Tree();
        out[1] = changes::Pose(RectTransform::kRectPoses);
        out[2] = SettingsGeneration();
    };
    std::uint64_t before[3];
    stamp(before);
    if (std::equal(before, before + 3, settledAt)) return;
    Scratch& s = Shared();
    static std::vector<Canvas*> canvases;
    Canvas::Active(canvases);
    for (Canvas* canvas : canvases) {
        if (!canvas->IsRootCanvas()) continue;
        s.elements.clear();
        s.controllers.clear();
        Collect(canvas->GetGameObject(), false, s);
        if (!s.controllers.empty()) Run(s);
    }
    std::uint64_t after[3];
    stamp(after);
    if (std::equal(after, after + 3, before)) {
        std::copy(after, after + 3, settledAt);
    } else {
        std::fill(settledAt, settledAt + 3, 0);
    }
}

}  // namespace eng::ui
