#pragma once

// State the level driver's files share: what the level flow hands over (the model source,
// the level to play) and the first-of-a-kind timing after start-up.

#include <functional>

#include "puzzle/level/level_manager.h"

namespace Orvane::level_detail {

struct Shared {
    LevelManager::ModelSource modelSource;
    LevelManager::CollectionInfoSource collectionInfos;
    LevelManager::CollectibleMaker collectibleMaker;
    std::function<int()> playerLevel;
    int levelId = 1;
    LevelType levelType = LevelType::Normal;
    eng::Transform* model = nullptr;
};

Shared& S();

// The first of a kind after start-up is timed from the stamp, once.
void TrackSinceStamp(const char* name, float& stamp);

}  // namespace Orvane::level_detail
