#pragma once

#include <functional>
#include <vector>

#include "data/sdk/sdk_records.h"

namespace Orvane::SDK {

// What the SDK bridge asks of later subsystems. Each is installed at start-up by the
// subsystem that owns it; until then the call is only logged.
struct SdkSeams {
    // the page manager's loading overlay, opened while a purchase runs
    static void SetOpenLoading(std::function<void()> open);
    static void SetCloseLoading(std::function<void()> close);
    // the shop's reconciliation of unacknowledged orders (one call per order-list answer)
    using UnAckHandler = std::function<void(const std::vector<UnAckOrderBean>&)>;
    static void SetUnAckPurchaseListReceived(UnAckHandler handler);

    static void OpenLoading();
    static void CloseLoading();
    static void OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& list);
};

}  // namespace Orvane::SDK
