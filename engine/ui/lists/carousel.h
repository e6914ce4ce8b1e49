#pragma once

#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

namespace eng::ui {

struct ListRegistration;

class CarouselCellBase : public Component {
public:
    CarouselCellBase(const CarouselCellBase&) = default;
    // The datum shown, or -1.
    int DataIndex() const { return dataIndex_; }

protected:
    CarouselCellBase() = default;

private:
    friend class CarouselBase;
    int dataIndex_ = -1;
};

template <typename D>
class CarouselCell : public CarouselCellBase {
public:
    CarouselCell(const CarouselCell&) = default;
    virtual void Refresh(const D& data) = 0;

protected:
    CarouselCell() = default;
};

// Cards one view wide side by side (or one view high, stacked), dragged one at a
// time and snapped to the nearest card. With two or more cards it can loop and scroll
// itself on a timer. A drag across its direction goes to the enclosing scroll view.
class CarouselBase : public Component,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    friend struct ListRegistration;
    CarouselBase(const CarouselBase& other);

    GameObject* CellTemplate() const { return cellTemplate_.Get(); }
    void SetCellTemplate(GameObject* t) { cellTemplate_ = t; }
    bool IsHorizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    float SnapDuration() const { return snapDuration_; }
    void SetSnapDuration(float s) { snapDuration_ = s; }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool on) { autoScroll_ = on; }
    // Seconds a card rests before the next one slides in.
    float AutoScrollInterval() const { return autoScrollInterval_; }
    void SetAutoScrollInterval(float s) { autoScrollInterval_ = s; }
    ScrollRect* OuterScroll() const { return outerScroll_.Get(); }
    void SetOuterScroll(ScrollRect* s) { outerScroll_ = s; }

    bool Loops() const { return loop_ && Count() >= 2; }
    int Count() const { return DataCount(); }
    // Position in cards: 0 shows the first card centred.
    float Position() const { return position_; }
    int CurrentIndex() const;
    void ScrollToIndex(int index, bool animate = true);
    bool IsDragging() const { return dragging_; }
    UiEvent<int>& OnIndexChanged() { return onIndexChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    CarouselBase() = default;
    virtual int DataCount() const = 0;
    virtual void BindCell(GameObject* cell, CarouselCellBase* component, int dataIndex) = 0;
    // New data: back to the first card, laid out at once.
    void Reset(bool loop);

    void Update() override;
    void OnDisable() override;
    void OnCloned(const ObjectRemap& remap) override;

private:
    struct Slot {
        Weak<GameObject> object;
        CarouselCellBase* component = nullptr;
        int card = 0;  // position in cards, before wrapping
        bool used = false;
        int bound = -1;
    };
    float Page() const;
    float Along(glm::vec2 v) const { return horizontal_ ? -v.x : v.y; }
    void LayoutCells();
    void SnapTo(float target);
    void SetPosition(float p);
    Slot* SlotFor(int card);

    Weak<GameObject> cellTemplate_;
    bool horizontal_ = true;
    float spacing_ = 0.0f;
    float snapDuration_ = 0.3f;
    bool autoScroll_ = false;
    float autoScrollInterval_ = 3.0f;
    Weak<ScrollRect> outerScroll_;
    UiEvent<int> onIndexChanged_;

    bool loop_ = false;
    float position_ = 0.0f;
    int lastIndex_ = 0;
    std::vector<Slot> slots_;
    bool dragging_ = false;
    bool forwarding_ = false;
    float dragStartPosition_ = 0.0f;
    glm::vec2 dragStartCursor_{0.0f};
    bool snapping_ = false;
    float snapFrom_ = 0.0f, snapTo_ = 0.0f, snapTime_ = 0.0f;
    float restTime_ = 0.0f;
};

// A carousel over a list of D, each card shown by a CarouselCell<D>.
template <typename D>
class Carousel : public CarouselBase {
public:
    Carousel() = default;
    Carousel(const Carousel&) = default;

    // Loops when asked and there are two or more cards.
    void SetData(std::vector<D> items, bool loop) {
        items_ = std::move(items);
        Reset(loop);
    }
    const std::vector<D>& Items() const { return items_; }

protected:
    int DataCount() const override { return static_cast<int>(items_.size()); }
    void BindCell(GameObject* cell, CarouselCellBase* component, int dataIndex) override {
        (void)cell;
        auto* typed = dynamic_cast<CarouselCell<D>*>(component);
        if (typed != nullptr && dataIndex >= 0 && dataIndex < static_cast<int>(items_.size())) {
            typed->Refresh(items_[static_cast<size_t>(dataIndex)]);
        }
    }

private:
    std::vector<D> items_;
};

}  // namespace eng::ui
