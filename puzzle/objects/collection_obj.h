#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"

namespace eng {
class Transform;
}

namespace Orvane {

// What an event wants placed in a level: its event id (1 personal collection,
// 2 collection race) and the collectible's template path.
struct CollectionInfo {
    int id = 0;
    std::string templatePath;
};

// An event collectible riding on a nail; a tap, or the hammer on its plate, collects it.
class CollectionObj : public eng::Component {
public:
    // Each event's counter on the game page, registered by the counters themselves.
    static std::map<int, eng::Transform*>& MoveTargetDic();

    void Awake() override;
    void Init(const CollectionInfo& info, eng::Transform* parentTran);
    void OnClick();
    bool IsCollect() const { return isCollect_; }
    const CollectionInfo& Info() const { return info_; }

private:
    CollectionInfo info_;
    bool hasInfo_ = false;
    eng::Transform* parentTran_ = nullptr;
    bool isCollect_ = false;
};

}  // namespace Orvane
