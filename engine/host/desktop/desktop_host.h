#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/host/host.h"

namespace eng::host {

// How the desktop host plays the phone's SDK. FromEnvironment reads the operator's settings:
//   GAME_SDK_ADS        "succeed" (default), "fail" (no ad to show) or "close" (closed before the reward)
//   GAME_SDK_PURCHASES  "succeed" (default) or "fail"
//   GAME_SDK_AD_SECONDS how long a shown advertisement plays (default 1.5)
//   GAME_SDK_CATALOGUE  the product catalogue (default <asset root>/Sdk/DesktopCatalogue.json)
struct DesktopHostOptions {
    enum class Ads { Succeed, Fail, CloseEarly };

    Ads ads = Ads::Succeed;
    bool purchasesFail = false;
    float adSeconds = 1.5f;
    float storeSeconds = 0.5f;  // the store's dialog, from purchase to answer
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
