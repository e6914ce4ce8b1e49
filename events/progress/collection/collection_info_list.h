#pragma once

#include <string>
#include <vector>

#include "puzzle/objects/collection_obj.h"

namespace Orvane {

// The collectibles one event places in a level: one, and a second with a chance of
// `spawnRatio` in 100.
std::vector<CollectionInfo> DrawCollectionInfos(int eventId, const std::string& templatePath, int spawnRatio);

}  // namespace Orvane
