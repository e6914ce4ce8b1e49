/*
 * Keeps one cell per entry. RefreshData stores the entries, RefreshView grows or shrinks the cells
 * to match, and RefreshItemData writes each entry into the cell at the same index and binds its
 * tap. Cells come from the pool first and from the template otherwise, and go back to the pool
 * when there are fewer entries. Taps are bound only during a refresh and only while cb is set, so
 * SetItemTap has to come before RefreshData.
 */
#include "framework/widgets/a_item_list.h"

#include "engine/scene/world.h"
#include "engine/ui/toggle.h"
#include "framework/widgets/a_button.h"
#include "framework/widgets/a_toggle.h"

namespace Orvane {

eng::GameObject* AItemList::ObjectOf(const CellRef& cell) {
    eng::Component* c = cell.Get();
    return c != nullptr ? c->GetGameObject() : nullptr;
}

void AItemList::OnCloned(const eng::ObjectRemap& remap) {
    itemGo = remap.Map(itemGo.Get());
}

void AItemList::InitEvent() {
    ABehaviour::InitEvent();
    made_ = true;
}

void AItemList::RefreshData(std::vector<std::any> ds) {
    datas = std::move(ds);
    made_ = true;
    RefreshView();
}

void AItemList::RefreshView() {
    std::size_t n = std::max(itemGoList.size(), datas.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i < datas.size() && i >= itemGoList.size()) {
            if (CellRef cell = GetItem()) itemGoList.push_back(cell);
        } else if (i >= datas.size() && i < itemGoList.size()) {
            // With 5 cells and 2 entries, indexes 2 to 4 are pooled and blanked here; the erase
            // after the loop closes the gaps, so no index shifts while looping.
            RemoveItem(itemGoList[i]);
            itemGoList[i] = nullptr;
        }
    }
    std::erase_if(itemGoList, [](const CellRef& c) { return !c; });
    RefreshItemData();
}

AItemList::CellRef AItemList::GetItem() {
    CellRef cell;
    // Pooled cells have no parent and may be destroyed elsewhere, so dead references go first and
    // the front one can be used.
    std::erase_if(itemGoPool, [](const CellRef& c) { return !c; });
    if (!itemGoPool.empty()) {
        cell = itemGoPool.front();
        itemGoPool.erase(itemGoPool.begin());
    } else {
        cell = GetAItemRenderer();
    }
    if (eng::GameObject* go = ObjectOf(cell)) {
        go->SetActive(true);
        go->GetTransform()->SetParent(GetTransform(), false);
        // The cell is appended to itemGoList next, so the last place among the siblings matches
        // its place in the list.
        go->GetTransform()->SetAsLastSibling();
    }
    return cell;
}

AItemList::CellRef AItemList::GetAItemRenderer() {
    if (!itemGo) return {};
    eng::GameObject* copy = eng::Instantiate(*itemGo.Get(), GetGameObject());
    if (copy == nullptr) return {};
    return dynamic_cast<eng::Component*>(copy->GetComponent<IAItemRenderer>());
}

void AItemList::RemoveItem(const CellRef& cell) {
    if (eng::GameObject* go = ObjectOf(cell)) {
        go->SetActive(false);
        go->GetTransform()->SetParent(nullptr, false);
    }
    itemGoPool.push_back(cell);
}

void AItemList::RefreshItemData() {
    for (std::size_t i = 0; i < datas.size() && i < itemGoList.size(); ++i) {
        IAItemRenderer* cell = Cell(itemGoList[i]);
        if (cell == nullptr) continue;
        cell->SetSubData(datas[i]);
        if (!cb) continue;
        eng::GameObject* go = ObjectOf(itemGoList[i]);
        if (go == nullptr) continue;
        // The tap goes through OnItemTap, which reads cb when it runs, so a later SetItemTap also
        // reaches cells that are already bound.
        std::function<void(IAItemRenderer*)> tap = [this](IAItemRenderer* c) { OnItemTap(c); };
        if (auto* button = go->GetComponent<AButton>()) {
            button->SetClickCallback<IAItemRenderer*>(tap, cell);
        } else if (auto* toggle = go->GetComponent<AToggle>()) {
            // A toggle is bound only when the list's own object carries a ToggleGroup.
            if (auto* group = GetComponent<eng::ui::ToggleGroup>()) {
                toggle->SetGroup(group);
                toggle->SetClickCallback<IAItemRenderer*>(tap, cell);
            }
        }
    }
}

void AItemList::OnItemTap(IAItemRenderer* cell) {
    if (cb) cb(cell);
}

void AItemList::SetDefaultItemTap(int idx) {
    if (idx < 0 || idx >= static_cast<int>(itemGoList.size())) return;
    eng::GameObject* go = ObjectOf(itemGoList[static_cast<std::size_t>(idx)]);
    if (go == nullptr) return;
    if (auto* button = go->GetComponent<AButton>()) button->TouchCallback();
    if (auto* toggle = go->GetComponent<AToggle>()) toggle->TouchCallback();
}

void AItemList::DestroyChild() {
    for (const auto& cell : itemGoPool) {
        if (eng::GameObject* go = ObjectOf(cell)) eng::Destroy(go);
    }
    for (const auto& cell : itemGoList) {
        if (eng::GameObject* go = ObjectOf(cell)) eng::Destroy(go);
    }
    itemGoPool.clear();
    itemGoList.clear();
    datas.clear();
}

void AItemList::DestroyView() {
    // pooled cells are unparented: they go with the list, not with the world
    DestroyChild();
    cb = nullptr;
}

}  // namespace Orvane
