#include "framework/bus/pub_sub_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "framework/bus/pub_sub_runner.h"

namespace Orvane {

PubSubManager::PubSubManager() {
    GrowQueue(16);
    auto* object = eng::GameObject::Create("PubSubManager");
    object->AddComponent<PubSubRunner>();
    eng::DontDestroyOnLoad(object);
    runner_ = object;
}

PubSubManager::~PubSubManager() {
    if (auto* object = runner_.Get()) eng::DestroyImmediate(object);
}

void PubSubManager::Register(std::string_view msgId, int targetId, PayloadHandler callback) {
    auto temp = SDQueue.Dequeue();
    temp->ResetData(msgId, targetId, std::move(callback), false);
    AddSub(std::move(temp));
}

void PubSubManager::Register(std::string_view msgId, int targetId, PlainHandler callback) {
    auto temp = SDQueue.Dequeue();
    temp->ResetData(msgId, targetId, std::move(callback), false);
    AddSub(std::move(temp));
}

void PubSubManager::Register(std::string_view msgId, const eng::Object& owner, PayloadHandler callback) {
    auto temp = SDQueue.Dequeue();
    temp->ResetData(msgId, owner.GetInstanceId(), std::move(callback), false);
    Watch(*temp, owner);
    AddSub(std::move(temp));
}

void PubSubManager::Register(std::string_view msgId, const eng::Object& owner, PlainHandler callback) {
    auto temp = SDQueue.Dequeue();
    temp->ResetData(msgId, owner.GetInstanceId(), std::move(callback), false);
    Watch(*temp, owner);
    AddSub(std::move(temp));
}

void PubSubManager::Watch(SubscribeData& record, const eng::Object& owner) {
    record.Owner = owner.Life();
    record.HasOwner = true;
}

void PubSubManager::AddSub(std::unique_ptr<SubscribeData> temp) {
    auto it = MsgMap.find(temp->MsgId);
    if (it != MsgMap.end()) {
        for (const auto& sub : it->second.subs) {
            if (!sub) continue;
            // an empty handler equals an empty one, so this refuses a second handler
            // of the same kind by the same owner, whichever function it is
            if (sub->MsgId == temp->MsgId && sub->TargetId == temp->TargetId &&
                (sub->Callback0 == temp->Callback0 || sub->Callback1 == temp->Callback1)) {
                eng::log::Error("相同订阅=====" + temp->MsgId);
                temp->ResetData();
                SDQueue.Enqueue(std::move(temp));
                return;
            }
        }
    } else {
        it = MsgMap.emplace(temp->MsgId, SubList{}).first;
    }
    IdToMsgs[temp->TargetId].push_back(temp->MsgId);
    it->second.subs.push_back(std::move(temp));
}

void PubSubManager::Publish(std::string_view msgId, std::any param) {
    if (queued_ == cbList.size()) GrowQueue(cbList.size() * 2);
    auto& slot = cbList[(head_ + queued_) % cbList.size()];
    slot.msgId.assign(msgId);
    slot.param = std::move(param);
    ++queued_;
}

void PubSubManager::GrowQueue(std::size_t size) {
    // every slot, and the one being delivered, owns a buffer longer than any id, and
    // the pass swaps buffers rather than copying text: a long id never lands in a
    // short buffer, so the queue stops allocating once it has grown
    constexpr std::size_t kIdCapacity = 64;
    std::vector<Queued> grown(size);
    for (auto& slot : grown) slot.msgId.reserve(kIdCapacity);
    if (currentId_.capacity() < kIdCapacity) currentId_.reserve(kIdCapacity);
    for (std::size_t i = 0; i < queued_; ++i) std::swap(grown[i], cbList[(head_ + i) % cbList.size()]);
    cbList = std::move(grown);
    head_ = 0;
}

void PubSubManager::unRegister(int targetId) {
    auto it = IdToMsgs.find(targetId);
    if (it == IdToMsgs.end()) return;
    auto ids = std::move(it->second);
    IdToMsgs.erase(it);
    for (const auto& id : ids) unRegister(id, targetId);
}

void PubSubManager::DropDeadOwner(const SubscribeData& sub) {
    // every subscription of the owner goes at once, so this is said once per owner
    eng::log::Warning("PubSubManager: owner " + std::to_string(sub.TargetId) + " of " + sub.MsgId +
                      " was destroyed without unRegister; its subscriptions are dropped");
    unRegister(sub.TargetId);
}

void PubSubManager::unRegister(std::string_view msgId, int targetId) {
    if (auto owned = IdToMsgs.find(targetId); owned != IdToMsgs.end()) {
        std::erase(owned->second, msgId);
        if (owned->second.empty()) IdToMsgs.erase(owned);
    }
    auto it = MsgMap.find(msgId);
    if (it == MsgMap.end()) return;
    auto& list = it->second;
    if (delivering_) {
        // a walk may be going over this list: leave holes so positions stay put
        for (auto& sub : list.subs) {
            if (sub && sub->TargetId == targetId) {
                removedInPass_.push_back(std::move(sub));
                if (!list.dirty) {
                    list.dirty = true;
                    dirtyLists_.push_back(&list);
                }
            }
        }
        return;
    }
    // in place, keeping the order of both the kept and the released (std::stable_partition
    // would take a buffer from the heap each time)
    std::size_t kept = 0;
    for (auto& sub : list.subs) {
        if (sub->TargetId == targetId) {
            Release(std::move(sub));
        } else {
            if (&list.subs[kept] != &sub) list.subs[kept] = std::move(sub);
            ++kept;
        }
    }
    list.subs.resize(kept);
}

void PubSubManager::Release(std::unique_ptr<SubscribeData> record) {
    record->ResetData();
    SDQueue.Enqueue(std::move(record));
}

void PubSubManager::Compact() {
    for (auto* list : dirtyLists_) {
        std::erase(list->subs, nullptr);
        list->dirty = false;
    }
    dirtyLists_.clear();
    for (auto& record : removedInPass_) Release(std::move(record));
    removedInPass_.clear();
}

void PubSubManager::Update() {
    // a handler that calls Update finds the pass already running it
    if (delivering_) return;
    delivering_ = true;
    try {
        while (queued_ > 0) {
            auto& slot = cbList[head_];
            // swap rather than copy, so both strings keep their storage for reuse
            std::swap(currentId_, slot.msgId);
            currentParam_ = std::move(slot.param);
            slot.param.reset();
            head_ = (head_ + 1) % cbList.size();
            --queued_;
            Notice(currentId_, currentParam_);
            currentParam_.reset();
            Compact();
        }
    } catch (const std::exception& e) {
        eng::log::Error("PubSubManager: handler of " + currentId_ + " failed: " + e.what());
    } catch (...) {
        eng::log::Error("PubSubManager: handler of " + currentId_ + " failed");
    }
    currentParam_.reset();
    Compact();
    delivering_ = false;
}

void PubSubManager::Notice(const std::string& msgId, const std::any& param) {
    auto it = MsgMap.find(msgId);
    if (it == MsgMap.end()) return;
    auto& list = it->second;
    // newest first, over the positions that existed when the delivery began;
    // a subscription added meanwhile sits beyond them, a removed one is a hole
    for (std::size_t i = list.subs.size(); i-- > 0;) {
        SubscribeData* sub = list.subs[i].get();
        if (sub == nullptr) continue;
        if (sub->OwnerGone()) {
            DropDeadOwner(*sub);  // leaves a hole here; the record lives until the pass ends
            continue;
        }
        if (sub->Callback0) {
            sub->Callback0(param);
        } else if (sub->Callback1) {
            sub->Callback1();
        }
    }
}

int PubSubManager::SubscriberCount(std::string_view msgId) const {
    auto it = MsgMap.find(msgId);
    if (it == MsgMap.end()) return 0;
    return static_cast<int>(std::count_if(it->second.subs.begin(), it->second.subs.end(),
                                          [](const auto& sub) { return sub != nullptr; }));
}

}  // namespace Orvane
