/*
 * Shows a long list through a small set of reused cells. Awake measures the cell pitch and the
 * slot counts; RefreshData then sizes the content, adjusts the number of cells, lays them out and
 * registers a timer for RefreshView. Scrolling only raises oldIdx, and RefreshView does its work
 * only when oldIdx differs from newIdx, so many scroll events between two ticks cost one layout.
 * InitData has to run before RefreshData, which relies on its counts and pitch.
 */
#include "framework/widgets/a_virtual_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"
#include "framework/time/timer_manager.h"

namespace Orvane {
namespace {

constexpr int kCounterWrap = 10000000;
constexpr float kRefreshInterval = 0.05f;

// The first visible entry along an axis from how far the content moved past its rest.
int FirstAlong(float moved, float pitch, bool before) {
    // Content pulled back before its rest position starts at entry 0, and so does a missing pitch,
    // which would otherwise divide by zero. Moved 250 at a pitch of 100, the first visible entry
    // is floor(2.5) = 2.
    if (before || pitch <= 0.0f) return 0;
    int first = static_cast<int>(std::floor(moved / pitch));
    return first < 0 ? 0 : first;
}

}  // namespace

void AVirtualScrollView::OnCloned(const eng::ObjectRemap& remap) {
    eng::ui::ScrollRect::OnCloned(remap);
    ItemRenderer = remap.Map(ItemRenderer.Get());
}

void AVirtualScrollView::Awake() {
    OnValueChanged().AddListener({this, &AVirtualScrollView::ScrollMove});
    InitData();
}

void AVirtualScrollView::OnDestroy() {
    OnValueChanged().RemoveListener({this, &AVirtualScrollView::ScrollMove});
    // not an ABehaviour: its periodic refresh goes with it here
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(GetInstanceId());
    DestroyChild();
    eng::ui::ScrollRect::OnDestroy();
}

void AVirtualScrollView::ScrollMove(glm::vec2 position) {
    (void)position;
    ++oldIdx;
}

bool AVirtualScrollView::GridVerticalStart() const {
    auto* grid = dynamic_cast<eng::ui::GridLayoutGroup*>(contentLayout.Get());
    return grid != nullptr && grid->GetStartAxis() == eng::ui::GridLayoutGroup::StartAxis::Vertical;
}

void AVirtualScrollView::InitData() {
    itemPool.clear();
    itemList.clear();
    itemRendererList.clear();
    eng::ui::RectTransform* content = Content();
    if (content != nullptr) {
        contentLayout = content->GetGameObject()->GetComponent<eng::ui::LayoutGroup>();
        // Disabled so that it does not move the cells Place puts down, but still read for spacing,
        // padding and start axis.
        if (contentLayout) contentLayout->SetEnabled(false);
    }
    glm::vec2 r{100.0f};
    if (ItemRenderer) {
        if (auto* rect = eng::ui::AsRect(ItemRenderer->GetTransform())) r = rect->SizeDelta();
    }
    if (eng::ui::RectTransform* viewport = Viewport()) {
        glm::vec2 vs = viewport->SizeDelta();
        // The content's rest position, from which RefreshView measures scrolling. A viewport of
        // 400 by 550 gives (-200, 275), its top-left corner seen from its centre.
        offsetContentPos = {vs.x * -0.5f, vs.y * 0.5f};
    }
    if (auto* grid = dynamic_cast<eng::ui::GridLayoutGroup*>(contentLayout.Get())) {
        LayoutGroupType = 2;
        itemW = r.x + grid->Spacing().x;
        itemH = r.y + grid->Spacing().y;
    } else {
        auto* line = dynamic_cast<eng::ui::HorizontalOrVerticalLayoutGroup*>(contentLayout.Get());
        float spacing = line != nullptr ? line->Spacing() : 0.0f;
        // The scroll flags choose the direction, not the class of the layout group, and horizontal
        // wins when both are set. Spacing is added only along the scrolling axis.
        if (Horizontal()) {
            LayoutGroupType = 0;
            itemW = r.x + spacing;
            itemH = r.y;
        } else if (Vertical()) {
            LayoutGroupType = 1;
            itemW = r.x;
            itemH = r.y + spacing;
        }
    }
    glm::vec2 own = eng::ui::AsRect(GetTransform()) != nullptr ? eng::ui::AsRect(GetTransform())->SizeDelta()
                                                               : glm::vec2(0);
    // The extra cell covers a scrolled view that cuts a cell at both ends: 550 high at a pitch of
    // 100 gives ceil(5.5) + 1 = 7.
    horizontalCount = itemW > 0.0f ? static_cast<int>(std::ceil(own.x / itemW)) + 1 : 1;
    verticalCount = itemH > 0.0f ? static_cast<int>(std::ceil(own.y / itemH)) + 1 : 1;
    if (LayoutGroupType == 2) {
        // Across the scrolling direction a grid takes whole cells only: 700 wide at a pitch of 220
        // gives floor(3.18) = 3 columns. The minimum of 1 keeps the later divisions by this count
        // valid in a view narrower than one cell.
        if (GridVerticalStart()) {
            verticalCount = std::max(1, static_cast<int>(std::floor(own.y / itemH)));
        } else {
            horizontalCount = std::max(1, static_cast<int>(std::floor(own.x / itemW)));
        }
    }
}

int AVirtualScrollView::Slots() const {
    switch (LayoutGroupType) {
        case 2:
            return horizontalCount * verticalCount;
        case 1:
            return verticalCount;
        default:
            return horizontalCount;
    }
}

void AVirtualScrollView::RefreshData(std::vector<std::any> ds) {
    // Together with the newIdx of 0 set below, this makes the counters differ, so the RefreshView
    // call here does not return at its first check.
    oldIdx = 1;
    datas = std::move(ds);
    // The layout needs the new content size, startPos and cell count, so both of these steps come
    // before it.
    RefreshContentSize();
    AddItem();
    // new entries reach every cell, also those that keep their place
    newIdx = 0;
    refill_ = true;
    RefreshView();
    refill_ = false;
    // The instance id is the key OnDestroy unregisters with.
    TimerManager::instance().Register(kRefreshInterval, GetInstanceId(),
                                      TimerCallback(this, &AVirtualScrollView::RefreshView), true);
}

void AVirtualScrollView::RefreshContentSize() {
    eng::ui::RectTransform* content = Content();
    if (content == nullptr) return;
    auto n = static_cast<float>(datas.size());
    glm::vec2 size = content->SizeDelta();
    eng::ui::Padding pad = contentLayout ? contentLayout->GetPadding() : eng::ui::Padding{};
    if (LayoutGroupType == 2) {
        if (GridVerticalStart()) {
            // Rounded up so that a partly filled column gets its full width: 10 entries at 4 per
            // column need ceil(2.5) = 3 columns.
            size.x = std::ceil(n / static_cast<float>(verticalCount)) * itemW + pad.Horizontal();
        } else {
            size.y = std::ceil(n / static_cast<float>(horizontalCount)) * itemH + pad.Vertical();
        }
    } else if (LayoutGroupType == 1) {
        size.y = n * itemH + pad.Vertical();
    } else {
        size.x = n * itemW + pad.Horizontal();
    }
    content->SetSizeDelta(size);
    glm::vec2 r{100.0f}, pivot{0.5f};
    if (ItemRenderer) {
        if (auto* rect = eng::ui::AsRect(ItemRenderer->GetTransform())) {
            r = rect->SizeDelta();
            pivot = rect->Pivot();
        }
    }
    // Where entry 0 sits, measured from the content's centre. With cells 100 high, pivot 0.5, no
    // padding and a content 4000 high, y is 2000 - 50 = 1950; RefreshView takes off half the
    // height again and places the cell at -50, just under the top edge.
    startPos = {r.x * pivot.x + static_cast<float>(pad.left) - size.x * 0.5f,
                size.y * 0.5f - (r.y * pivot.y + static_cast<float>(pad.top))};
}

void AVirtualScrollView::AddItem() {
    eng::ui::RectTransform* content = Content();
    if (content == nullptr) return;
    // Never more cells than entries: with 7 slots, 4 entries get 4 cells and 40 entries get 7.
    int k = std::min(static_cast<int>(datas.size()), Slots());
    if (static_cast<int>(itemList.size()) < k) {
        while (static_cast<int>(itemList.size()) < k) {
            eng::GameObject* cell = nullptr;
            // Pooled cells are held weakly, so references that have died are discarded until a
            // live one turns up or the pool is empty.
            while (!itemPool.empty() && cell == nullptr) {
                cell = itemPool.front().Get();
                itemPool.erase(itemPool.begin());
            }
            if (cell == nullptr) {
                if (!ItemRenderer) return;
                cell = eng::Instantiate(*ItemRenderer.Get(), content->GetGameObject());
                if (cell == nullptr) return;
                cell->SetActive(true);
            }
            cell->GetTransform()->SetParent(content, false);
            itemList.emplace_back(cell);
            // This may be null for a cell without a renderer; it is pushed all the same, because
            // itemList and itemRendererList must share their indexes.
            itemRendererList.push_back(cell->GetComponent<IAItemRenderer>());
        }
    } else {
        while (static_cast<int>(itemList.size()) > k) {
            std::size_t last = itemList.size() - 1;
            // A cell that no longer exists is dropped from both lists without entering the pool.
            if (eng::GameObject* cell = itemList[last].Get()) {
                cell->GetTransform()->SetParent(nullptr, false);
                itemPool.emplace_back(cell);
            }
            itemList.erase(itemList.begin() + static_cast<std::ptrdiff_t>(last));
            itemRendererList.erase(itemRendererList.begin() + static_cast<std::ptrdiff_t>(last));
        }
    }
}

void AVirtualScrollView::Place(int i, int d, glm::vec3 pos, bool setX, bool setY) {
    (void)i;
    int m = static_cast<int>(itemList.size());
    if (m == 0) return;
    // Each entry has a fixed cell for a given m. With 7 cells, going from entries 0-6 to 2-8 puts
    // 7 and 8 into cells 0 and 1, while the other five keep both place and entry.
    std::size_t at = static_cast<std::size_t>(d % m);
    eng::GameObject* cell = itemList[at].Get();
    if (cell == nullptr) return;
    glm::vec3 cur = cell->GetTransform()->LocalPosition();
    glm::vec3 next{setX ? pos.x : cur.x, setY ? pos.y : cur.y, (setX && setY) ? 0.0f : cur.z};
    // The position follows from d, so an unmoved cell already shows the right entry, except after
    // RefreshData, when refill_ forces the write.
    if (next == cur && !refill_) return;
    cell->GetTransform()->SetLocalPosition(next);
    if (IAItemRenderer* r = itemRendererList[at]) r->SetSubData(datas[static_cast<std::size_t>(d)]);
}

void AVirtualScrollView::RefreshView() {
    if (oldIdx == newIdx) return;
    // Only a difference between the counters matters, so starting again at 1 is enough to keep the
    // count bounded.
    if (oldIdx >= kCounterWrap) oldIdx = 1;
    newIdx = oldIdx;
    eng::ui::RectTransform* content = Content();
    if (content == nullptr) return;
    glm::vec3 p = content->LocalPosition();
    int n = static_cast<int>(datas.size());
    int m = static_cast<int>(itemList.size());
    glm::vec2 size = content->SizeDelta();
    int slots = Slots();
    int first = 0;
    switch (LayoutGroupType) {
        case 0:
            // Scrolling forward moves the content towards negative x, hence the absolute distance;
            // a position right of the rest point is overscroll before the first entry.
            first = FirstAlong(std::abs(p.x - offsetContentPos.x), itemW, p.x > offsetContentPos.x);
            break;
        case 1:
            first = FirstAlong(p.y - offsetContentPos.y, itemH, p.y < offsetContentPos.y);
            break;
        default:
            if (GridVerticalStart()) {
                first = verticalCount *
                        FirstAlong(std::abs(p.x - offsetContentPos.x), itemW, p.x > offsetContentPos.x);
            } else {
                // Counts whole rows, so the window starts at a row's first entry: 3 columns and
                // 500 moved at a pitch of 220 give row 2 and entry 6.
                first =
                    horizontalCount * FirstAlong(p.y - offsetContentPos.y, itemH, p.y < offsetContentPos.y);
            }
            break;
    }
    // Near the end the window is pulled back to stay full: 40 entries and 7 slots start at 33 at
    // the latest. In a grid this start can fall inside a row or column, which does no harm because
    // each place is worked out from d itself.
    int start = first + slots <= n ? first : std::max(0, n - slots);
    for (int i = 0; i < m; ++i) {
        int d = start + i;
        if (d >= n) break;
        auto fd = static_cast<float>(d);
        switch (LayoutGroupType) {
            case 0:
                Place(i, d, {startPos.x + itemW * fd + size.x * 0.5f, 0, 0}, true, false);
                break;
            case 1:
                Place(i, d, {0, startPos.y - itemH * fd - size.y * 0.5f, 0}, false, true);
                break;
            default:
                if (GridVerticalStart()) {
                    // Entry 7 with 3 per column goes to column 2, second from its top.
                    int column = d / verticalCount;  // whole columns
                    float c = static_cast<float>(column), k = static_cast<float>(d % verticalCount);
                    Place(i, d, {startPos.x + itemW * c + size.x * 0.5f, startPos.y - itemH * k, 0}, true,
                          true);
                } else {
                    int row = d / horizontalCount;  // whole rows
                    float c = static_cast<float>(d % horizontalCount), k = static_cast<float>(row);
                    Place(i, d, {startPos.x + itemW * c, startPos.y - itemH * k - size.y * 0.5f, 0}, true,
                          true);
                }
                break;
        }
    }
}

void AVirtualScrollView::DestroyChild() {
    // Pooled cells have no parent, so destroying the content would not reach them.
    for (auto& cell : itemPool) {
        if (eng::GameObject* go = cell.Get()) eng::Destroy(go);
    }
    for (auto& cell : itemList) {
        if (eng::GameObject* go = cell.Get()) eng::Destroy(go);
    }
    itemPool.clear();
    itemList.clear();
    itemRendererList.clear();
}

}  // namespace Orvane
