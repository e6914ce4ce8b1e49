/*
 * Keeps one callback per owner id in a shared list, where adding an id again replaces its entry,
 * and calls them in list order.
 */
#include "framework/widgets/pass_purchase_listeners.h"

#include <utility>
#include <vector>

#include "engine/core/lazy.h"

namespace Orvane {

namespace {

using List = std::vector<std::pair<int, std::function<void()>>>;

List& Listeners() {
    static eng::Lazy<List> list;
    return list.Get();
}

}  // namespace

void PassPurchaseListeners::Add(int ownerId, std::function<void()> fn) {
    Remove(ownerId);
    Listeners().emplace_back(ownerId, std::move(fn));
}

void PassPurchaseListeners::Remove(int ownerId) {
    std::erase_if(Listeners(), [ownerId](const auto& e) { return e.first == ownerId; });
}

void PassPurchaseListeners::Raise() {
    // A listener may leave or join while the list runs.
    List list = Listeners();
    // A listener removed during the run still gets its call, and one added waits for the next
    // Raise.
    for (auto& [id, fn] : list) {
        if (fn) fn();
    }
}

}  // namespace Orvane
