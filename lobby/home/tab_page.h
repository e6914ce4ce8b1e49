#pragma once

#include "engine/scene/component.h"
#include "framework/ui/depth_cache.h"

namespace Orvane {

// Base of the lobby's tab pages (shop, home, rank). Not an ABehaviour: the lobby calls
// InitEvent right after making the tab. Subclasses hide themselves in a hide hook.
class TabPage : public eng::Component {
public:
    TabPage() = default;
    TabPage(const TabPage&) = default;

    // Takes the lobby page's sorting order.
    virtual void InitEvent();
    virtual void OnTabPageShow();
    virtual void OnTabPageHide() {}
    // 0.25 s after OnTabPageHide, once the pager has slid away.
    virtual void OnTabPageHideFinish() {}

    // Keeps nested canvases and particles above the lobby page however often it is called.
    void OnDepthChanged();

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

protected:
    void AddCacheCanvas(eng::ui::Canvas* canvas) { depth_.AddCanvas(canvas); }
    void AddCacheRenderer(eng::Component* renderer) { depth_.AddRenderer(renderer); }
    void OnDestroy() override;

private:
    int sortingOrder_ = 0;
    DepthCache depth_;
};

}  // namespace Orvane
