#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/weak.h"
#include "framework/bus/subscribe_data.h"
#include "framework/core/my_queue.h"
#include "framework/core/singleton.h"

namespace eng {
class GameObject;
}

namespace Orvane {

// The message bus. Publish only queues; the runner's pass, once a frame,
// delivers everything queued in publishing order, each message to its
// subscribers newest first. Messages published during the pass go out in the
// same pass. An owner holds at most one subscription of each handler kind per id.
class PubSubManager : public Singleton<PubSubManager> {
public:
    PubSubManager();
    ~PubSubManager();

    void Register(std::string_view msgId, int targetId, PayloadHandler callback);
    void Register(std::string_view msgId, int targetId, PlainHandler callback);
    // Under the owner's instance id, and watched: once the owner is destroyed its
    // subscriptions are skipped and dropped (logged once), even without an unRegister.
    void Register(std::string_view msgId, const eng::Object& owner, PayloadHandler callback);
    void Register(std::string_view msgId, const eng::Object& owner, PlainHandler callback);
    void Publish(std::string_view msgId, std::any param = {});
    void unRegister(int targetId);
    void unRegister(std::string_view msgId, int targetId);

    // The delivery pass; the runner calls it once a frame.
    void Update();

    int QueuedCount() const { return static_cast<int>(queued_); }
    int SubscriberCount(std::string_view msgId) const;
    // Owners holding at least one subscription.
    int OwnerCount() const { return static_cast<int>(IdToMsgs.size()); }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct SubList {
        std::vector<std::unique_ptr<SubscribeData>> subs;
        bool dirty = false;  // holds holes left by removals during a pass
    };
    struct Queued {
        std::string msgId;
        std::any param;
    };

    void AddSub(std::unique_ptr<SubscribeData> temp);
    void Watch(SubscribeData& record, const eng::Object& owner);
    void DropDeadOwner(const SubscribeData& sub);
    void Notice(const std::string& msgId, const std::any& param);
    void Release(std::unique_ptr<SubscribeData> record);
    void Compact();
    void GrowQueue(std::size_t size);

    std::unordered_map<std::string, SubList, StringHash, std::equal_to<>> MsgMap;
    std::unordered_map<int, std::vector<std::string>> IdToMsgs;
    MyQueue<SubscribeData> SDQueue;

    // cbList as a ring whose slots keep their strings' capacity, so a steady
    // stream of messages allocates nothing
    std::vector<Queued> cbList;
    std::size_t head_ = 0;
    std::size_t queued_ = 0;
    std::string currentId_;
    std::any currentParam_;

    bool delivering_ = false;
    // removed during a pass: kept alive until the pass lets go of them
    std::vector<std::unique_ptr<SubscribeData>> removedInPass_;
    std::vector<SubList*> dirtyLists_;

    eng::Weak<eng::GameObject> runner_;
};

}  // namespace Orvane
