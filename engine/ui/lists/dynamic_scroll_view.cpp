#include "engine/ui/lists/dynamic_scroll_view.h"

#include <exception>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/loop/time.h"

namespace eng::ui {

void DynamicScrollView::SetCallbacks(CountFn count, SizeFn size, UpdateFn update) {
    count_ = std::move(count);
    size_ = std::move(size);
    update_ = std::move(update);
}

int DynamicScrollView::ItemCount() const {
    if (!count_) return 0;
    return std::max(0, Guarded("list row count", count_, 0));
}

glm::vec2 DynamicScrollView::Size(int index) const {
    if (!size_) return glm::vec2(0.0f);
    return glm::max(Guarded("list row size", [&] { return size_(index); }, glm::vec2(0.0f)), glm::vec2(0.0f));
}

void DynamicScrollView::Bind(GameObject* cell, ListCellBase* component, int index) {
    (void)component;
    if (update_) update_(index, cell);
}

void DynamicScrollView::RefreshNextFrame() {
    refreshNextFrame_ = true;
    requestedFrame_ = Time::FrameCount();
}

void DynamicScrollView::Update() {
    ScrollListBase::Update();
    if (refreshNextFrame_ && Time::FrameCount() > requestedFrame_) {
        refreshNextFrame_ = false;
        Refresh();
    }
}

}  // namespace eng::ui
