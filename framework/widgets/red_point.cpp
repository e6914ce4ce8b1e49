/*
 * Keeps a live tree of badges and lets widgets show themselves from it. A RedPoint_Set event
 * reaches SetPoint, which adds or removes a node and has UpdatBadge publish a delayed
 * RedPoint_Update; each RedPointItem then looks its node up again with GetItem. Tree is the fixed
 * table of which key belongs under which group, while pointList owns the root nodes that exist at
 * the moment, and through them the rest. The controller's init must run before events can reach
 * it.
 */
#include "framework/widgets/red_point.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "framework/bus/call_sub_manager.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/core/quenra_logger.h"

namespace Orvane::RedPoint {
namespace {

using Config = GameGlobalEventConfig;

// Ids are ignored here, so it suits roots and groups, for which the key alone is enough.
std::shared_ptr<Data> FirstWithKey(const std::vector<std::shared_ptr<Data>>& list, Key key) {
    for (const auto& d : list) {
        if (d->key == key) return d;
    }
    return nullptr;
}

std::string EventJson(const Event& e) {
    return "{\"key\":" + std::to_string(static_cast<int>(e.key)) + ",\"has\":" + (e.has ? "true" : "false") +
           ",\"id\":" + std::to_string(e.id) + ",\"transform\":null}";
}

}  // namespace

// Ownership runs downwards through children; the link up is a plain pointer, so parent and child
// do not keep each other alive.
void Data::SetParent(const std::shared_ptr<Data>& node, Data* parent) {
    node->_parent = parent;
    if (parent != nullptr) parent->children.push_back(node);
}

void Data::unuse() {
    if (_parent == nullptr) return;
    auto& list = _parent->children;
    auto it = std::find_if(list.begin(), list.end(),
                           [this](const std::shared_ptr<Data>& d) { return d.get() == this; });
    if (it != list.end()) list.erase(it);  // may free this node: nothing after it
}

// Each row gives a group and its children, and the nesting comes from a child having a row of its
// own, as Activity_Challenge does under Activity. A key with a row counts as a group in HasRow
// even when its list is empty.
RedPointController::RedPointController() : ownerId_(eng::NextObjectId()) {
    Tree = {
        {Key::Shop, {Key::Shop_Item, Key::Shop_FreeCoin, Key::Shop_FreeDiamond}},
        {Key::Build,
         {Key::Build_DailyReward, Key::Pass_Btn, Key::WeeklyTask_Btn, Key::WeeklyTask_Btn2, Key::Race_Btn,
          Key::Turntable_Btn}},
        {Key::Build_DailyReward, {}},
        {Key::Activity, {Key::Activity_Challenge}},
        {Key::Activity_Challenge, {Key::Activity_Challenge_Num, Key::Activity_Challenge_Reward}},
        {Key::HomeBtnTab,
         {Key::UnlimitSupplyBtn, Key::WinningstreakBtn, Key::RechargeRebate, Key::SweetKitchen,
          Key::CristmasBtn, Key::DailySignBtn, Key::StreakActivityBtn}},
    };
}

void RedPointController::init() {
    Quenra::Utils::QuenraLogger::Log("[RedPointController][init]");
    auto& bus = PubSubManager::instance();
    bus.Register(Config::RedPoint_Set, ownerId_, PayloadHandler(this, &RedPointController::onRedPoint_Set));
    bus.Register(Config::RedPoint_Add, ownerId_, PayloadHandler(this, &RedPointController::onRedPoint_Add));
    // The reply holds a Data*, which is null when the node does not exist; the any itself is empty
    // for a payload of another type or without a controller. The tree still owns the node, so the
    // pointer must not be kept across a removal.
    CallSubManager::instance().Register(Config::RedPoint_Get, [](const std::any& data) -> std::any {
        const auto* e = std::any_cast<Event>(&data);
        if (e == nullptr || !RedPointController::HasInstance()) return {};
        return RedPointController::instance().GetItem(e->key, e->id);
    });
}

void RedPointController::onRedPoint_Set(const std::any& data) {
    const auto* e = std::any_cast<Event>(&data);
    if (e == nullptr) return;
    Quenra::Utils::QuenraLogger::Log("[RedPoint]onRedPoint_Set" + EventJson(*e));
    SetPoint(e->key, e->has, e->id);
}

void RedPointController::onRedPoint_Add(const std::any& data) {
    (void)data;
}

bool RedPointController::HasRow(Key key) const {
    return std::any_of(Tree.begin(), Tree.end(), [key](const auto& row) { return row.first == key; });
}

Key RedPointController::GetParent(Key key) const {
    for (const auto& [group, children] : Tree) {
        if (std::find(children.begin(), children.end(), key) != children.end()) return group;
    }
    return Key::Not;
}

// Climbs from the key to its root and then reverses, so the root comes first:
// Activity_Challenge_Num gives Activity, Activity_Challenge, Activity_Challenge_Num. A key without
// a parent gives a path of itself alone.
std::vector<Key> RedPointController::GetPath(Key key) const {
    std::vector<Key> path{key};
    // the table has no cycle, but a bad edit must not hang the game
    for (Key p = GetParent(key); p != Key::Not && path.size() <= Tree.size() + 1; p = GetParent(p))
        path.push_back(p);
    std::reverse(path.begin(), path.end());
    return path;
}

Data* RedPointController::GetItem(Key key, int id) const {
    std::vector<Key> path = GetPath(key);
    std::shared_ptr<Data> node = FirstWithKey(pointList, path.front());
    for (std::size_t i = 1; i < path.size() && node; ++i) {
        std::shared_ptr<Data> next;
        for (const auto& child : node->children) {
            // The id matters for the last key of the path; groups on the way match by key. With
            // Shop_Item nodes 5 and 6 under Shop, asking for id 6 passes over the first. A root is
            // found whatever id is given.
            if (child->key == path[i] && (path[i] != key || child->id == id)) {
                next = child;
                break;
            }
        }
        node = next;
    }
    return node.get();
}

// Setting a badge that is already on leaves the tree as it is, yet still schedules an update.
void RedPointController::SetPoint(Key key, bool has, int id) {
    Data* item = GetItem(key, id);
    if (has && item == nullptr) {
        std::vector<Key> path = GetPath(key);
        // What remains is the chain of ancestors, which must exist before the node itself can be
        // hung under the last of them.
        path.pop_back();
        // a key without a parent has no place in the tree
        if (!path.empty()) {
            std::shared_ptr<Data> node;
            for (std::size_t i = 0; i < path.size(); ++i) {
                const auto& list = i == 0 ? pointList : node->children;
                std::shared_ptr<Data> found = FirstWithKey(list, path[i]);
                if (!found) {
                    // Missing groups are made on the way with id 0. On an empty tree, turning on
                    // Activity_Challenge_Num creates Activity as a root, Activity_Challenge under
                    // it, and then the leaf.
                    found = std::make_shared<Data>(path[i], 0);
                    if (i == 0) {
                        pointList.push_back(found);
                    } else {
                        Data::SetParent(found, node.get());
                    }
                }
                node = found;
            }
            Data::SetParent(std::make_shared<Data>(key, id), node.get());
        }
    } else if (!has && item != nullptr) {
        // The groups above stay in place for later use. When the last child of Shop goes, Shop
        // remains with a count of 0, which hides its widget.
        item->unuse();
    }
    UpdatBadge();
}

void RedPointController::UpdatBadge() {
    // Killing the earlier timer restarts the wait: changes at 0 s and 0.05 s lead to one update at
    // about 0.15 s.
    sTimer.Kill();
    sTimer = eng::tween::DelayedCall(
        0.1f, [] { PubSubManager::instance().Publish(Config::RedPoint_Update); }, true);
}

void RedPointItem::Awake() {
    if (eng::Transform* cnt = GetTransform()->Find("CntType")) {
        numLabelParent = cnt->GetGameObject();
        cnt->GetGameObject()->SetActive(false);
        numLabel = cnt->GetGameObject()->GetComponentInChildren<eng::ui::Text>(true);
    }
    PubSubManager::instance().Register(Config::RedPoint_Update, GetInstanceId(),
                                       PlainHandler(this, &RedPointItem::onBadge_Update));
    // The badge starts hidden, and SetPoint then shows it if its node is already there. With myKey
    // left at Not, SetPoint returns early and the badge stays hidden until it is given a key.
    GetGameObject()->SetActive(false);
    SetPoint(Event{myKey, false, myID, {}});
}

void RedPointItem::OnDestroy() {
    if (PubSubManager::HasInstance()) PubSubManager::instance().unRegister(GetInstanceId());
}

void RedPointItem::SetPoint(const Event& msg) {
    if (msg.key == Key::Not) return;
    auto& controller = RedPointController::instance();
    // Whether the key is a group is settled here and reused on each update. The has flag of the
    // message is not read, since the tree decides.
    hasTree = controller.HasRow(msg.key);
    myKey = msg.key;
    myID = msg.id;
    onBadge_Update();
}

void RedPointItem::onBadge_Update() {
    Data* node = RedPointController::instance().GetItem(myKey, myID);
    int count = node != nullptr ? node->GetCount() : 0;
    if (numLabel) numLabel->SetText(std::to_string(count));
    if (numLabelParent) numLabelParent->SetActive(count > 0);
    // A Shop badge with two children shows with the label 2. A leaf badge has a count of 0, so its
    // label part is hidden while the badge itself shows because the node exists.
    GetGameObject()->SetActive(hasTree ? count > 0 : node != nullptr);
}

}  // namespace Orvane::RedPoint
