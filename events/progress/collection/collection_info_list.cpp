/*
 * Rolls one random number per call and returns the event's entry once, or twice when the roll
 * falls below spawnRatio.
 */
#include "events/progress/collection/collection_info_list.h"

#include "engine/system/random.h"

namespace Orvane {

std::vector<CollectionInfo> DrawCollectionInfos(int eventId, const std::string& templatePath, int spawnRatio) {
    const int r = eng::random::Shared().Range(0, 100);
    std::vector<CollectionInfo> infos{{eventId, templatePath}};
    if (r < spawnRatio) infos.push_back({eventId, templatePath});
    return infos;
}

}  // namespace Orvane
