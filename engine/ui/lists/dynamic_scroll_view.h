#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/lists/recycling_list.h"

namespace eng::ui {

// A recycling list driven by callbacks: how many rows, the size of each (rows may
// differ), and how to show a row in a cell object. Rows whose size along the
// scrolling axis is 0 take no room.
class DynamicScrollView : public ScrollListBase {
public:
    using CountFn = std::function<int()>;
    using SizeFn = std::function<glm::vec2(int index)>;
    using UpdateFn = std::function<void(int index, GameObject* cell)>;

    DynamicScrollView() = default;
    DynamicScrollView(const DynamicScrollView& other)
        : ScrollListBase(other) {}  // the callbacks belong to the page that set them

    void SetCallbacks(CountFn count, SizeFn size, UpdateFn update);
    // Lays out and refills the cells in the next frame (rows may still be changing now).
    void RefreshNextFrame();
    void RefreshNow() { Refresh(); }
    void ScrollTo(int index, float duration = 0.0f, tween::Ease ease = tween::Ease::OutQuad) {
        ScrollToIndex(index, duration, ease, ListAlignment::Upper);
    }
    void JumpTo(int index) { JumpToIndex(index, ListAlignment::Upper); }
    void MoveContent(float units, float duration, tween::Ease ease = tween::Ease::OutQuad) {
        MoveBy(units, duration, ease);
    }

protected:
    int ItemCount() const override;
    float ItemSize(int index) const override { return Size(index)[IsHorizontal() ? 0 : 1]; }
    float ItemCrossSize(int index) const override { return Size(index)[IsHorizontal() ? 1 : 0]; }
    void Bind(GameObject* cell, ListCellBase* component, int index) override;
    void Update() override;

private:
    glm::vec2 Size(int index) const;
    CountFn count_;
    SizeFn size_;
    UpdateFn update_;
    bool refreshNextFrame_ = false;
    std::int64_t requestedFrame_ = 0;
};

}  // namespace eng::ui
