#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/core/object.h"

namespace Orvane {

// A handler that takes the payload, and one that takes nothing. Both compare by
// object and member function, which is what the bus's duplicate rule relies on.
using PayloadHandler = eng::Delegate<void(const std::any&)>;
using PlainHandler = eng::Delegate<void()>;

// One subscription; pooled and reused, so the fill leaves the other kind's
// handler as it found it (empty, since pooled records are cleared).
struct SubscribeData {
    std::string MsgId;
    int TargetId = -1;
    PayloadHandler Callback0;
    PlainHandler Callback1;
    bool Once = false;
    std::any Param;
    // set when registered with the owner object: a dead owner's subscription is never called
    std::weak_ptr<eng::ObjectLife> Owner;
    bool HasOwner = false;

    bool OwnerGone() const {
        if (!HasOwner) return false;
        auto life = Owner.lock();
        return !life || !life->alive;
    }

    void ResetData(std::string_view msgId, int targetId, PayloadHandler callback, bool once) {
        MsgId.assign(msgId);
        TargetId = targetId;
        Callback0 = std::move(callback);
        Param.reset();
        Once = once;
    }
    void ResetData(std::string_view msgId, int targetId, PlainHandler callback, bool once) {
        MsgId.assign(msgId);
        TargetId = targetId;
        Callback1 = std::move(callback);
        Param.reset();
        Once = once;
    }
    void ResetData() {
        MsgId.clear();
        TargetId = -1;
        Callback0 = {};
        Callback1 = {};
        Param.reset();
        Once = false;
        Owner.reset();
        HasOwner = false;
    }
};

}  // namespace Orvane
