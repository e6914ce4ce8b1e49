#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/game_object.h"
#include "framework/ui/a_behaviour.h"

namespace Orvane {

class IAList {
public:
    virtual ~IAList() = default;
    virtual void RefreshData(std::vector<std::any> datas) = 0;
    virtual void RefreshView() = 0;
};

// A list cell, reached untyped: writing SubData shows the entry.
class IAItemRenderer {
public:
    virtual ~IAItemRenderer() = default;
    virtual std::any SubData() const = 0;
    virtual void SetSubData(const std::any& value) = 0;
    virtual void DataChange() = 0;
};

// Base of cell components with a typed entry; every write of Data runs DataChange.
template <typename T>
class AItemRenderer : public ABehaviour, public IAItemRenderer {
public:
    AItemRenderer() = default;
    AItemRenderer(const AItemRenderer&) = default;

    std::any SubData() const override { return data_; }
    // A value of another type throws std::bad_any_cast.
    void SetSubData(const std::any& value) override { SetData(std::any_cast<T>(value)); }
    void DataChange() override {}

    const T& Data() const { return data_; }
    void SetData(T value) {
        data_ = std::move(value);
        DataChange();
    }

protected:
    T data_{};
};

// A plain list: one cell per entry under its own object, made from the cell
// template; cells no longer needed are hidden and pooled. Each cell's AButton (or
// AToggle, in the list's toggle group) reports taps to the one tap callback.
class AItemList : public ABehaviour, public IAList {
public:
    AItemList() = default;
    AItemList(const AItemList& other) : ABehaviour(other), itemGo(other.itemGo) {}

    eng::Weak<eng::GameObject> itemGo;

    void InitEvent() override;
    void DestroyView() override;
    void RefreshData(std::vector<std::any> ds) override;
    template <typename T>
    void RefreshData(const std::vector<T>& ds) {
        RefreshData(std::vector<std::any>(ds.begin(), ds.end()));
    }
    void RefreshView() override;
    void SetItemTap(std::function<void(IAItemRenderer*)> tap) { cb = std::move(tap); }
    // Selects an entry from code as a tap would.
    void SetDefaultItemTap(int idx);
    // The first shown cell holding this entry; entries compare as the same pointer or value of T.
    template <typename T>
    void SetDefaultItemTapData(const T& data) {
        for (std::size_t i = 0; i < itemGoList.size(); ++i) {
            IAItemRenderer* cell = Cell(itemGoList[i]);
            if (cell == nullptr) continue;
            std::any held = cell->SubData();
            if (const T* v = std::any_cast<T>(&held); v != nullptr && *v == data) {
                SetDefaultItemTap(static_cast<int>(i));
                return;
            }
        }
    }
    void DestroyChild();

    int ShownCount() const { return static_cast<int>(itemGoList.size()); }
    int PooledCount() const { return static_cast<int>(itemGoPool.size()); }
    IAItemRenderer* ShownCell(int i) const { return Cell(itemGoList.at(static_cast<std::size_t>(i))); }

protected:
    void OnCloned(const eng::ObjectRemap& remap) override;

private:
    using CellRef = eng::Weak<eng::Component>;
    static IAItemRenderer* Cell(const CellRef& ref) { return dynamic_cast<IAItemRenderer*>(ref.Get()); }
    CellRef GetItem();
    CellRef GetAItemRenderer();
    void RemoveItem(const CellRef& cell);
    void RefreshItemData();
    void OnItemTap(IAItemRenderer* cell);
    static eng::GameObject* ObjectOf(const CellRef& cell);

    // cells are held weakly: pooled ones hang at the root, where the world may take them first
    std::vector<CellRef> itemGoPool;
    std::vector<CellRef> itemGoList;
    std::vector<std::any> datas;
    std::function<void(IAItemRenderer*)> cb;
    bool made_ = false;
};

}  // namespace Orvane
