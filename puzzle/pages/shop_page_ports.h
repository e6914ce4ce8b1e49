#pragma once

#include <functional>
#include <utility>

#include "puzzle/state/puzzle_ports.h"

// What the level pages ask of the shop, in `PuzzlePorts`. Without the shop the player owns
// no no-ads pack and never paid.
namespace Orvane {

struct PurchaseQueries {
    virtual ~PurchaseQueries() = default;
    virtual bool IsNotAD() const { return false; }
    virtual bool HasPurchasedAnyItem() const { return false; }
};

// The no-ads offer page; `closeAction` runs when the player closes it without buying. Without
// the page the caller goes on as if the offer was closed.
struct NoAdsOffer {
    virtual ~NoAdsOffer() = default;
    virtual void Open(std::function<void()> closeAction) {
        if (closeAction) closeAction();
    }
};

}  // namespace Orvane
