#pragma once

#include <vector>

#include "data/config/data_ports.h"
#include "data/sdk/sdk_records.h"

namespace Orvane::SDK {

// The shop's reconciliation of unacknowledged orders, in `DataPorts`: one call per order-list
// answer, empty lists too. Without the shop the list is dropped (the store offers it again).
struct UnAckPurchases {
    virtual ~UnAckPurchases() = default;
    virtual void OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& /*list*/) {}
};

}  // namespace Orvane::SDK
