#pragma once

#include <functional>
#include <vector>

#include "data/sdk/sdk_records.h"

namespace Orvane::SDK {

// What the SDK bridge asks of later subsystems. Each is installed at start-up by the
// subsystem that owns it; until then the call is only logged.
struct SdkSeams {
    // the shop's reconciliation of unacknowledged orders (one call per order-list answer)
    using UnAckHandler = std::function<void(const std::vector<UnAckOrderBean>&)>;
    static void SetUnAckPurchaseListReceived(UnAckHandler handler);

    static void OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& list);
};

}  // namespace Orvane::SDK
