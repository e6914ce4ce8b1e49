/*
 * Keeps one process-wide handler for unacknowledged orders: setting it replaces the previous one,
 * and a list that arrives with no handler is logged by its count and dropped.
 */
#include "data/sdk/sdk_seams.h"

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"

namespace Orvane::SDK {
namespace {

struct Installed {
    SdkSeams::UnAckHandler unAck;
};

Installed& Seams() {
    static eng::Lazy<Installed> seams;
    return seams.Get();
}

}  // namespace

void SdkSeams::SetUnAckPurchaseListReceived(UnAckHandler handler) {
    Seams().unAck = std::move(handler);
}

void SdkSeams::OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& list) {
    if (!Seams().unAck) {
        eng::log::Info(fmt::format("sdk: no shop installed for {0} unacknowledged orders", list.size()));
        return;
    }
    // The list is lent by reference, so a handler that needs it later must copy it.
    eng::Guarded("unacknowledged orders", [&] { Seams().unAck(list); });
}

}  // namespace Orvane::SDK
