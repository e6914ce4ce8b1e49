#pragma once

#include <array>
#include <vector>

#include "framework/core/singleton.h"

class PlayerSaveData;

namespace Orvane {

// One row of the album: two level ids, 0 for the empty second slot of a last odd row.
struct CollectItemData {
    int Index = 0;
    std::array<int, 2> Ids{};
};

// The level-picture album over the player record: every won level number, once.
class CollectController : public Singleton<CollectController> {
public:
    void Init();
    bool IsUnlock(int id) const;
    // Records a won level; saved with the rest of the win.
    void SetUnlock(int id);
    int GetCurrentUnlockNum() const;
    // The number of normal level rows.
    int GetMaxNum() const;
    // The album's unlocked count: only pictures the album holds, so it never exceeds the total.
    int GetShownUnlockNum() const;
    // The configured levels in list order, two to a row.
    static std::vector<CollectItemData> Rows();

private:
    PlayerSaveData& Player() const;
    PlayerSaveData* playerSaveData = nullptr;
};

}  // namespace Orvane
