#pragma once

#include <any>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "framework/widgets/a_item_list.h"

namespace Orvane {

// A recycling scroll view for long lists: only the cells that fit in the view plus one
// row or column exist; it places them itself (the content's layout group is switched
// off) and, as the content scrolls, moves each to the slot that came into view with
// that slot's entry. Lays out one horizontal line, one vertical line or a grid.
// The view measures itself once when it wakes.
class AVirtualScrollView : public eng::ui::ScrollRect, public IAList {
public:
    AVirtualScrollView() = default;
    AVirtualScrollView(const AVirtualScrollView& other)
        : eng::ui::ScrollRect(other), ItemRenderer(other.ItemRenderer) {}

    eng::Weak<eng::GameObject> ItemRenderer;

    void RefreshData(std::vector<std::any> ds) override;
    template <typename T>
    void RefreshData(const std::vector<T>& ds) {
        RefreshData(std::vector<std::any>(ds.begin(), ds.end()));
    }
    // Lays the cells out when the content has scrolled since the last layout.
    void RefreshView() override;
    void DestroyChild();

    int verticalCount = 0;
    int horizontalCount = 0;
    float itemW = 0.0f;
    float itemH = 0.0f;
    int LayoutGroupType = 1;  // 0 horizontal line, 1 vertical line, 2 grid
    int CellCount() const { return static_cast<int>(itemList.size()); }
    IAItemRenderer* CellAt(int i) const { return itemRendererList.at(static_cast<std::size_t>(i)); }
    eng::GameObject* CellObject(int i) const { return itemList.at(static_cast<std::size_t>(i)).Get(); }
    int ScrollCounter() const { return oldIdx; }
    void SetScrollCounter(int v) { oldIdx = v; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    void InitData();
    void RefreshContentSize();
    void AddItem();
    void ScrollMove(glm::vec2 position);
    int Slots() const;
    bool GridVerticalStart() const;
    void Place(int i, int d, glm::vec3 pos, bool setX, bool setY);

    glm::vec2 startPos{0.0f};
    glm::vec2 offsetContentPos{0.0f};
    eng::Weak<eng::ui::LayoutGroup> contentLayout;
    bool refill_ = false;
    int oldIdx = 0;
    int newIdx = 0;
    std::vector<eng::Weak<eng::GameObject>> itemPool;
    std::vector<eng::Weak<eng::GameObject>> itemList;
    std::vector<IAItemRenderer*> itemRendererList;
    std::vector<std::any> datas;
};

}  // namespace Orvane
