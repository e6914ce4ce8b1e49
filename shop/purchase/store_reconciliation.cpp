/*
 * Turns the store's two answers and the token journal into a list of steps, changing neither. The
 * first pass collects the distinct tokens in order of appearance, each with its first record from
 * either answer. The second matches each token with the journal, fills in its entry, asks the shop
 * for a row and picks the kind. The caller must journal what it carried out before planning again,
 * or the same grants come back.
 */
#include "shop/purchase/store_reconciliation.h"

#include <map>
#include <string_view>

#include "shop/purchase/purchase_numbers.h"

namespace Orvane {
namespace {

// Both pointers lead into the caller's answers, so they hold only while the plan is being made. At
// least one is set for each token collected.
struct Listed {
    const UnAckOrderBean* unacked = nullptr;
    const PayInfo* owned = nullptr;
};

const PurchaseTokenEntry* Journalled(const std::vector<PurchaseTokenEntry>& journal, const std::string& token) {
    for (const auto& entry : journal)
        if (entry.token == token) return &entry;
    return nullptr;
}

// the row a purchase still in flight for that product was bought from
int InFlightRow(const std::vector<PurchaseTokenEntry>& journal, const std::string& productId) {
    for (const auto& entry : journal)
        if (entry.token.empty() && entry.state == PurchaseTokenEntry::kRequested && entry.productId == productId)
            return entry.shopId;
    return 0;
}

bool IsGranted(std::string_view state) {
    return state == PurchaseTokenEntry::kGranted || state == PurchaseTokenEntry::kAcknowledged;
}

}  // namespace

std::vector<TokenStep> PlanReconciliation(const std::vector<PurchaseTokenEntry>& journal, const StoreAnswers& answers,
                                          const ReconcileShop& shop) {
    std::vector<std::string> order;
    std::map<std::string, Listed> listed;
    auto note = [&](const std::string& token) -> Listed* {
        if (token.empty()) return nullptr;
        // An existing token keeps its record, so one listed in both answers takes a single place
        // in the order.
        auto [it, fresh] = listed.try_emplace(token);
        if (fresh) order.push_back(token);
        return &it->second;
    };
    if (answers.unacked)
        for (const auto& bean : *answers.unacked)
            if (Listed* l = note(bean.purchase_token); l != nullptr && l->unacked == nullptr) l->unacked = &bean;
    if (answers.owned)
        for (const auto& info : *answers.owned)
            if (Listed* l = note(info.purchaseToken); l != nullptr && l->owned == nullptr) l->owned = &info;

    std::vector<TokenStep> steps;
    for (const std::string& token : order) {
        const Listed& l = listed[token];
        const PurchaseTokenEntry* known = Journalled(journal, token);
        TokenStep step;
        step.entry.token = token;
        step.entry.productId = l.unacked != nullptr ? l.unacked->w_product_name : l.owned->productId;
        step.entry.quantity = l.unacked != nullptr ? l.unacked->quantity : l.owned->quantity;
        if (l.owned != nullptr) step.entry.purchaseTime = PurchaseNumbers::Seconds(l.owned->purchaseTime);
        if (known != nullptr) {
            step.entry.shopId = known->shopId;
            step.entry.state = known->state;
            // The journal's time and quantity win when set; otherwise the store's values stay.
            if (known->purchaseTime > 0) step.entry.purchaseTime = known->purchaseTime;
            if (known->quantity != 0) step.entry.quantity = known->quantity;
        }
        // A purchase in flight has no token yet, so an unknown token can only be tied to it by
        // product.
        const int hint = known != nullptr ? known->shopId : InFlightRow(journal, step.entry.productId);
        const GameConfig::Game_ShopCfg* row = shop.rowFor ? shop.rowFor(step.entry.productId, hint) : nullptr;
        if (row == nullptr) continue;
        step.entry.shopId = row->id;
        if (known != nullptr && IsGranted(known->state)) {
            // A token journalled granted still needs acknowledging even if the unacknowledged list
            // lacks it.
            const bool waiting = l.unacked != nullptr || known->state == PurchaseTokenEntry::kGranted;
            step.kind = waiting ? TokenStep::Kind::Acknowledge : TokenStep::Kind::Keep;
        } else if (known == nullptr && l.unacked == nullptr && shop.booked && shop.booked(*row)) {
            step.kind = TokenStep::Kind::Adopt;
        } else {
            // A token journalled but not granted comes here even when its row is booked.
            step.kind = TokenStep::Kind::Grant;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace Orvane
