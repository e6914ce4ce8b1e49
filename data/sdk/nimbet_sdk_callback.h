#pragma once

#include <string>

#include "engine/scene/component.h"

namespace Orvane::SDK {

// The object the Java side answers to by name. The reward, share and banner answers go to
// the channel initialised last. Flags arrive as "true" or "false"; the share result as
// {"isSuccess":bool,"errorMsg":text}.
class NimbetSDKCallBack : public eng::Component {
public:
    static constexpr char kObjectName[] = "NimbetSDKCallBack";

    // Registers the class and its message methods; start-up and tests call it.
    static void RegisterClass();

    void Awake() override;

    void onRewardVideoFinish();
    void onRewardVideoClose();
    void onRewardVideoShow() {}
    void onRewardVideoShowFail(const std::string& str);
    void onInterstitialShow() {}
    void onInterstitialShowFail(const std::string&) {}
    void onInterstitialClose() {}
    void onBannerShow();
    void onBannerShowFail(const std::string& str);
    void onBannerRemoved() {}
    void onCardAdShow() {}
    void onCardAdRemoved() {}
    void onCardAdShowFail(const std::string&) {}
    void onFbCancel() {}
    void onFbError(const std::string&) {}
    void onFbSuccess(const std::string&) {}
    void onProductsFetched(const std::string&) {}
    void onPurchasedProductsFetched(const std::string&) {}
    void onReviewTriggerFail(const std::string&) {}
    // Publishes "Pay_PayFinish" with 200 once per purchase; an unreadable text fails with 0.
    void onPurchaseSuccess(const std::string& purchases);
    void onPurchaseFail(const std::string& errorMsg);
    void onAdjustCallBack(const std::string&) {}
    void onShareCallBack(const std::string& result);
    void onUnAckPurchaseListFetched(const std::string& json);
};

}  // namespace Orvane::SDK
