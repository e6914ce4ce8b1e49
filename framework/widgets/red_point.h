#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "framework/core/singleton.h"

// The badge tree: features publish "RedPoint_Set" with a key, an id and whether the
// badge is on; widgets refresh on "RedPoint_Update", sent once 0.1 s after the last
// change of a burst.
namespace Orvane::RedPoint {

enum class Key {
    Not = 0,
    Shop = 1000,
    Build = 1001,
    Activity = 1002,
    Build_DailyReward = 1003,
    Build_DailyReward_Item = 1004,
    Pass_Btn = 1005,
    WeeklyTask_Btn = 1006,
    WeeklyTask_Btn2 = 1007,
    Race_Btn = 1008,
    Turntable_Btn = 1009,
    Shop_Item = 1010,
    Shop_FreeDiamond = 1011,
    Shop_FreeCoin = 1012,
    Activity_Challenge = 1013,
    Activity_Challenge_Num = 1014,
    Activity_Challenge_Reward = 1015,
    HomeBtnTab = 1016,
    UnlimitSupplyBtn = 1017,
    WinningstreakBtn = 1018,
    RechargeRebate = 1019,
    SweetKitchen = 1020,
    CristmasBtn = 1021,
    DailySignBtn = 1022,
    StreakActivityBtn = 1023,
};

// Payload of "RedPoint_Set" and "RedPoint_Get", by value.
struct Event {
    Key key = Key::Not;
    bool has = false;
    int id = 0;
    eng::Weak<eng::Transform> transform;
};

// A node of the tree.
class Data {
public:
    Data(Key k, int i) : key(k), id(i) {}
    Key key;
    int id;
    std::vector<std::shared_ptr<Data>> children;
    Data* parent() const { return _parent; }
    // Appends this node to the new parent's children (it stays in an earlier parent's).
    static void SetParent(const std::shared_ptr<Data>& node, Data* parent);
    int GetCount() const { return static_cast<int>(children.size()); }
    // Takes this node out of its parent's children.
    void unuse();

private:
    Data* _parent = nullptr;
};

class RedPointController : public Singleton<RedPointController> {
public:
    RedPointController();

    // The parent table: group key to its child keys, in this order.
    std::vector<std::pair<Key, std::vector<Key>>> Tree;

    void init();
    void SetPoint(Key key, bool has, int id);
    Data* GetItem(Key key, int id) const;
    std::vector<Key> GetPath(Key key) const;
    Key GetParent(Key key) const;
    bool HasRow(Key key) const;
    void UpdatBadge();

    const std::vector<std::shared_ptr<Data>>& Points() const { return pointList; }

private:
    void onRedPoint_Set(const std::any& data);
    void onRedPoint_Add(const std::any& data);

    std::vector<std::shared_ptr<Data>> pointList;
    eng::tween::Tween sTimer;
    int ownerId_;
};

// A badge widget: shown while its node exists (a leaf key) or has children (a group
// key), with the count of children on its "CntType" label when it has one.
class RedPointItem : public eng::Component {
public:
    RedPointItem() = default;
    RedPointItem(const RedPointItem& other) : eng::Component(other), myKey(other.myKey), myID(other.myID) {}

    Key myKey = Key::Not;
    int myID = 0;

    void SetPoint(const Event& msg);
    virtual void onBadge_Update();

protected:
    void Awake() override;
    void OnDestroy() override;

    eng::Weak<eng::ui::Text> numLabel;
    eng::Weak<eng::GameObject> numLabelParent;
    bool hasTree = false;
};

}  // namespace Orvane::RedPoint
