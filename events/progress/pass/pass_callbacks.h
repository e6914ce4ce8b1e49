#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Orvane {

// A list of parameterless listeners that pages and buttons join while they are enabled.
// They run at once, in the order they joined; one that leaves or joins while the list runs
// takes effect from the next run. Add answers the ticket that Remove takes back.
class PassCallbacks {
public:
    int Add(std::function<void()> fn) {
        entries_.emplace_back(++lastTicket_, std::move(fn));
        return lastTicket_;
    }
    void Remove(int ticket) {
        std::erase_if(entries_, [ticket](const auto& e) { return e.first == ticket; });
    }
    std::size_t Count() const { return entries_.size(); }
    void Fire() const {
        const auto copy = entries_;
        for (const auto& e : copy)
            if (e.second) e.second();
    }

private:
    std::vector<std::pair<int, std::function<void()>>> entries_;
    int lastTicket_ = 0;
};

}  // namespace Orvane
