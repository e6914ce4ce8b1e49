#pragma once

#include <functional>

namespace Orvane {

// The widgets that redraw when a season pass is bought. Listeners join by owner id; the pass
// feature calls Raise right after it books a purchase.
struct PassPurchaseListeners {
    static void Add(int ownerId, std::function<void()> fn);
    static void Remove(int ownerId);
    static void Raise();
};

}  // namespace Orvane
