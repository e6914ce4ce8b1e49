#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/template/fields.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace eng::ui {

struct ListRegistration;

// What every cell of a list shares: the selected row and the click callback.
struct ListContext {
    virtual ~ListContext() = default;
    int SelectedIndex = -1;
    std::function<void(int)> OnCellClicked;
};

// Where a row scrolled to lands in the view: top (0), middle (0.5) or bottom (1).
enum class ListAlignment { Upper = 0, Middle = 1, Lower = 2 };
float AlignmentPosition(ListAlignment a);

class ListCellBase : public Component {
public:
    ListCellBase(const ListCellBase&) = default;
    // The row shown, or -1 while the cell is pooled.
    int Index() const { return index_; }

protected:
    ListCellBase() = default;
    // Once, when the list makes the cell, before its first content.
    virtual void Initialize() {}

private:
    friend class ScrollListBase;
    int index_ = -1;
    bool initialised_ = false;
};

// A list over a scroll rect on the same object that makes only the cells the view
// can show, plus one, and moves each cell to the row that comes into view as the
// content scrolls. Rows run from the head (top, or left when horizontal) with a
// padding before the first and after the last and a spacing between them.
class ScrollListBase : public Component {
public:
    friend struct ListRegistration;
    ScrollListBase(const ScrollListBase& other);

    GameObject* CellTemplate() const { return cellTemplate_.Get(); }
    void SetCellTemplate(GameObject* t) { cellTemplate_ = t; }
    float PaddingHead() const { return paddingHead_; }
    void SetPaddingHead(float v);
    float PaddingTail() const { return paddingTail_; }
    void SetPaddingTail(float v);
    float Spacing() const { return spacing_; }
    void SetSpacing(float v);
    bool IsHorizontal() const { return horizontal_; }
    void SetHorizontal(bool on);

    // Scrolls so row index sits at the alignment's place in the view, over duration
    // seconds with the ease; 0 seconds jumps. Clamped to the ends of the content.
    void ScrollToIndex(int index, float duration, tween::Ease ease, ListAlignment alignment);
    // Moves the content on by `units` towards the tail (negative: back), clamped.
    void MoveBy(float units, float duration, tween::Ease ease);
    void JumpToIndex(int index, ListAlignment alignment) { ScrollToIndex(index, 0.0f, tween::Ease::Linear, alignment); }
    // Distance the content is scrolled from its head, in design units.
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    // The offset that puts the head of row index at the alignment's place.
    float OffsetOfIndex(int index, ListAlignment alignment) const;
    bool IsScrolling() const { return animating_; }

    // Lays the rows out again and gives every shown cell its row anew.
    void Refresh();
    // Gives the shown cells their rows anew without moving anything.
    void RefreshCells();

    int CellCount() const { return static_cast<int>(cells_.size()); }
    // The cell showing row index, or null when that row is not in view.
    GameObject* CellFor(int index) const;
    ScrollRect* Scroll() const { return GetComponent<ScrollRect>(); }

protected:
    ScrollListBase() = default;
    virtual int ItemCount() const = 0;
    virtual float ItemSize(int index) const = 0;
    // The row's size across the scrolling axis; negative keeps the template's.
    virtual float ItemCrossSize(int index) const {
        (void)index;
        return -1.0f;
    }
    // Shows row index in the cell (its component is null for untyped cells).
    virtual void Bind(GameObject* cell, ListCellBase* component, int index) = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCloned(const ObjectRemap& remap) override;

    // Lays out now (cells follow the content); the layout phase calls it every frame.
    void UpdateCells(bool rebindAll);

private:
    struct Slot {
        Weak<GameObject> object;
        ListCellBase* component = nullptr;
        int index = -1;
    };
    float ViewSize() const;
    float ItemStart(int index) const;
    float ContentSize() const;
    void RebuildOffsets();
    Slot* Acquire();
    void AnimateTo(float target, float duration, tween::Ease ease);

    Weak<GameObject> cellTemplate_;
    float paddingHead_ = 0.0f;
    float paddingTail_ = 0.0f;
    float spacing_ = 0.0f;
    bool horizontal_ = false;

    std::vector<Slot> cells_;
    std::vector<float> starts_;
    bool offsetsValid_ = false;
    bool rebindPending_ = false;
    int lateHook_ = 0;

    bool animating_ = false;
    float animFrom_ = 0.0f, animTo_ = 0.0f, animTime_ = 0.0f, animDuration_ = 0.0f;
    tween::Ease animEase_ = tween::Ease::Unset;
};

// A cell of a list of D rows sharing a context C.
template <typename D, typename C = ListContext>
class ListCell : public ListCellBase {
public:
    ListCell(const ListCell&) = default;
    virtual void UpdateContent(const D& data) = 0;
    C& Context() { return *context_; }
    bool HasContext() const { return context_ != nullptr; }
    // Tells the list's cell-clicked callback that this cell's row was tapped.
    void NotifyClicked() {
        if (context_ == nullptr || !context_->OnCellClicked) return;
        Guarded("cell-clicked callback", [this] { context_->OnCellClicked(Index()); });
    }

protected:
    ListCell() = default;

private:
    template <typename, typename>
    friend class RecyclingList;
    C* context_ = nullptr;
};

// A recycling list of D rows of one size (cellSize), each shown by a ListCell<D, C>
// on a copy of the cell template.
template <typename D, typename C = ListContext>
class RecyclingList : public ScrollListBase {
    static_assert(std::is_base_of_v<ListContext, C>, "a list context derives from ListContext");

public:
    RecyclingList() = default;
    RecyclingList(const RecyclingList&) = default;

    float CellSize() const { return cellSize_; }
    void SetCellSize(float s) {
        cellSize_ = s;
        Refresh();
    }
    // The template fields of this list type ("cellSize"); the base's fields are
    // registered with the UI components.
    static void RegisterFields() { tmpl::Fields<RecyclingList>::Add("cellSize", &RecyclingList::cellSize_); }

    void UpdateData(std::vector<D> items) {
        items_ = std::move(items);
        Refresh();
    }
    const std::vector<D>& Items() const { return items_; }
    int DataCount() const { return static_cast<int>(items_.size()); }
    C& Context() { return context_; }
    // Stores a changed selection and refreshes the cells.
    void UpdateSelection(int index) {
        if (context_.SelectedIndex == index) return;
        context_.SelectedIndex = index;
        RefreshCells();
    }
    void OnCellClicked(std::function<void(int)> callback) { context_.OnCellClicked = std::move(callback); }
    void ScrollTo(int index, float duration, tween::Ease ease, ListAlignment alignment) {
        UpdateSelection(index);
        ScrollToIndex(index, duration, ease, alignment);
    }
    void JumpTo(int index, ListAlignment alignment) {
        UpdateSelection(index);
        JumpToIndex(index, alignment);
    }
    // Scrolls so the head of row `position` (fractional) is at the top of the view.
    void SetPosition(float position) {
        SetScrollOffset(position <= 0.0f ? 0.0f : OffsetOfIndex(0, ListAlignment::Upper) + position * (cellSize_ + Spacing()));
    }

protected:
    int ItemCount() const override { return static_cast<int>(items_.size()); }
    float ItemSize(int) const override { return cellSize_; }
    void Bind(GameObject* cell, ListCellBase* component, int index) override {
        (void)cell;
        auto* typed = dynamic_cast<ListCell<D, C>*>(component);
        if (typed == nullptr || index < 0 || index >= static_cast<int>(items_.size())) return;
        typed->context_ = &context_;
        typed->UpdateContent(items_[static_cast<size_t>(index)]);
    }

    float cellSize_ = 100.0f;

private:
    std::vector<D> items_;
    C context_;
};

}  // namespace eng::ui
