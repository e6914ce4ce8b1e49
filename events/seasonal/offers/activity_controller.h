#pragma once

#include <functional>

#include "data/save/player_records.h"
#include "framework/core/singleton.h"

namespace Orvane {

// Two small treasures over one record: the star treasure pays for every ten stored stars, the
// level treasure once at every tenth level. Nothing in the game starts them yet (start-up
// leaves out this Init); the record keeps its place among the stored ones.
class ActivityController : public Singleton<ActivityController> {
public:
    static constexpr int kStarsPerTreasure = 10;
    static constexpr int kLevelStep = 10;

    void Init();

    int GetStarTreasureNum() const { return Record().starTreasureNum; }
    bool HasStarTreasureReward() const { return GetStarTreasureNum() >= kStarsPerTreasure; }
    // Ten stored stars for 10 coins and one prop; the treasure and the grant in one commit.
    void CollectStartTreasureReward(std::function<void()> cb);
    bool HasLevelTreasureReward() const;
    void CollectLevelTreasureReward(std::function<void()> cb);

private:
    ActivitySaveData& Record() const;
    void Pay(int coins, std::function<void()> cb);

    mutable ActivitySaveData* saveData = nullptr;
};

}  // namespace Orvane
