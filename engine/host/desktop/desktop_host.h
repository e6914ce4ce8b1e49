#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host/host.h"

namespace eng::host {

// How the desktop host plays the phone's SDK. FromEnvironment reads the operator's settings:
//   GAME_SDK_ADS        "succeed" (default), "fail" (no ad to show) or "close" (closed before the reward)
//   GAME_SDK_PURCHASES  "succeed" (default), "fail" (the store declines), "cancel" (the player
//                       closes the sheet), "late-ack" (acknowledgements take effect 30 s later,
//                       and not at all when the game dies before) or "kill" (the game dies
//                       with the purchase sheet open, after the store has charged)
//   GAME_SDK_AD_SECONDS how long a shown advertisement plays (default 1.5)
//   GAME_SDK_CATALOGUE  the product catalogue (default <asset root>/Sdk/DesktopCatalogue.json)
struct DesktopHostOptions {
    enum class Ads { Succeed, Fail, CloseEarly };

    enum class Purchases { Succeed, Fail, Cancel, LateAck, Kill };

    Ads ads = Ads::Succeed;
    Purchases purchases = Purchases::Succeed;
    float adSeconds = 1.5f;
    float storeSeconds = 0.5f;  // the store's dialog, from purchase to answer
    // How long an acknowledgement takes to take effect; until then the order is still
    // listed unacknowledged, and one sent by a process that dies meanwhile is lost.
    float ackSeconds = 0;
    // What a fresh purchase record carries: its quantity (none: the member is left out)
    // and its time in milliseconds, as the phone's store writes it, or in seconds.
    std::optional<int> quantity = 1;
    bool timesInSeconds = false;
    // Told just before each step a dying game could miss: "sheet" (the purchase sheet
    // opens, before the charge), "answer" (an answer reaches the game), "ack" (an
    // acknowledgement arrives). For drills that number those steps.
    std::function<void(std::string_view)> onStoreEvent;
    std::filesystem::path catalogue;
    // The key-value store file holding what the store remembers across runs (orders not yet
    // acknowledged, subscriptions bought); empty keeps it in memory for this run only.
    std::filesystem::path storePath;
    // The scene object the SDK addresses its answers to.
    std::string callbackObject = "NimbetSDKCallBack";

    static DesktopHostOptions FromEnvironment();
};

// The host the game gets on the desktop: it answers the SDK's Java methods the way the phone's
// SDK does, with the same messages and payload forms, after the same kind of waits, and logs
// the calls that have no answer (analytics, attribution, share, review, vibration) one per line.
std::unique_ptr<Host> MakeDesktopHost(DesktopHostOptions options);

}  // namespace eng::host
