#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/items/item_id.h"
#include "framework/core/singleton.h"

class PlayerSaveData;
namespace eng::assets {
class Sprite;
}

namespace Orvane {

// The one inventory: counts, totals ever added and the expiry of endless items, all kept
// in the player record. Every change names its reason (for analytics) and is announced on
// the bus; counts never go below 0.
class ItemController : public Singleton<ItemController> {
public:
    using SpriteCallback = std::function<void(std::shared_ptr<eng::assets::Sprite>)>;

    ItemController();
    ~ItemController();

    // Binds the player record, starts the expiry check and feeds the analytics item counts.
    void Init();
    bool IsInit() const { return isInit_; }

    // Refused (logged) for an id without an item row, for a skin row whose skin id does not
    // read, and for a negative amount larger than the count held.
    void AddItem(int id, int num, const std::string& scene);
    // False (logged, nothing changed) for an amount of 0 or less or more than is held.
    bool UseItem(int id, int num, const std::string& scene);
    int Has(int id) const { return GetItemCount(id); }
    int GetItemCount(int id) const;
    void ClearItemCount(int id);
    int GetItemUseCount(int id) const;
    void AddItemUseCount(int id, int num);
    // Not saved by itself.
    void AddItemEndless(int id, int minute);
    // On the device clock: true while now is before the expiry.
    bool IsItemEndless(int id) const;
    std::int64_t GetItemEndlessTime(int id) const;
    std::string GetUnitById(ItemId id) const;
    std::string GetItemCountDesc(int id, int count) const;
    void LoadItemIcon(int id, SpriteCallback spCB, bool isBig);
    ControllerType GetControllerType() const { return ControllerType::Item; }

private:
    void InstallWidgetPorts();
    void OnTimeUpdate();
    PlayerSaveData& Record() const;
    void SavePlayer();

    PlayerSaveData* playerSaveData = nullptr;
    std::map<ItemId, int> itemUnitDic;
    float updateTimer = 0;
    bool isInit_ = false;
    int ownerId_;
};

}  // namespace Orvane
