#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/shop_rows.h"
#include "data/save/shop_home_records.h"
#include "data/sdk/sdk_records.h"

namespace Orvane {

// What the store said at start-up. An answer that never came (a failed query) is absent,
// which is not the same as an empty list: only an answer ends what it no longer lists.
struct StoreAnswers {
    std::optional<std::vector<PayInfo>> owned;
    std::optional<std::vector<UnAckOrderBean>> unacked;
};

// What the shop must do with one token the store listed.
struct TokenStep {
    enum class Kind {
        Grant,        // never granted: grant and book it, then acknowledge it
        Adopt,        // granted before the journal kept tokens: journal it, grant nothing
        Acknowledge,  // granted already; the store still waits for the acknowledgement
        Keep,         // granted and acknowledged: nothing to do
    };
    Kind kind = Kind::Keep;
    PurchaseTokenEntry entry;  // as it is to be journalled (token, product, row, units, time)
};

// The shop's side of the question.
struct ReconcileShop {
    // The row a product id is booked against: the journalled row when it sells that
    // product, else the first row in table order that does. None skips the token.
    std::function<const GameConfig::Game_ShopCfg*(const std::string& productId, int journalledShopId)> rowFor;
    // Whether the record already holds a booking of the row (an order or a subscription).
    std::function<bool(const GameConfig::Game_ShopCfg& row)> booked;
};

// One step per distinct token of both answers, unacknowledged orders first, each in list
// order. A token the journal holds granted is never granted again; a token it lacks is
// granted once, unless the store shows it acknowledged and the record holds its booking
// (the grant of a version that kept no journal). Tokens without text are skipped.
std::vector<TokenStep> PlanReconciliation(const std::vector<PurchaseTokenEntry>& journal, const StoreAnswers& answers,
                                          const ReconcileShop& shop);

}  // namespace Orvane
