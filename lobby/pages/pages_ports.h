#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/reward_info.h"
#include "lobby/home/lobby_ports.h"

// What the small lobby features ask of the shop and the events, which land after them, in
// `LobbyPorts`. The bodies are what the game does until they land.
namespace Orvane {

// The shop's reward grant. Granting and showing are apart, so a claim can make the items
// and its claim mark durable in one save commit before the page says anything.
struct PagesRewardGrant {
    virtual ~PagesRewardGrant() = default;
    // Until the shop lands the items go straight into the inventory.
    virtual void Grant(const std::vector<RewardInfo>& rewards, const std::string& scene);
    // Until the shop's reward page lands the "page" closes at once.
    virtual void Show(const std::vector<RewardInfo>& /*rewards*/, int /*boxId*/, const std::string& /*scene*/,
                      std::function<void()> onClose) {
        if (onClose) onClose();
    }
};

}  // namespace Orvane
