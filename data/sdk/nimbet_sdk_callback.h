#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Orvane::SDK {

// A callback slot that handlers are added to; running it runs each in the order added.
template <typename... A>
class CallbackSlot {
public:
    void Add(std::function<void(A...)> handler) { handlers_.push_back(std::move(handler)); }
    bool IsSet() const { return !handlers_.empty(); }
    void Run(A... args) const;
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::function<void(A...)>> handlers_;
};

// The object the Java side answers to by name. Flags arrive as "true" or "false"; the
// share result as {"isSuccess":bool,"errorMsg":text}.
class NimbetSDKCallBack : public eng::Component {
public:
    static constexpr char kObjectName[] = "NimbetSDKCallBack";

    // Registers the class and its message methods; start-up and tests call it.
    static void RegisterClass();

    struct Slots {
        CallbackSlot<> OnRewardVideFinish;
        CallbackSlot<> OnRewardVideoClose;
        CallbackSlot<> OnRewardVideoShow;
        CallbackSlot<const std::string&> OnRewardVideoShowFail;
        CallbackSlot<> OnInterstitialShow;
        CallbackSlot<const std::string&> OnInterstitialShowFail;
        CallbackSlot<> OnInterstitialClose;
        CallbackSlot<> OnBannerShow;
        CallbackSlot<const std::string&> OnBannerShowFail;
        CallbackSlot<> OnBannerRemoved;
        CallbackSlot<const std::string&> OnPurchaseSuccess;
        CallbackSlot<const std::string&> OnPurchaseFail;
        CallbackSlot<const std::string&> OnPurchasedProductsFetched;
        CallbackSlot<> OnAdjustCallBack;
        CallbackSlot<const std::string&> GetProductList;
        CallbackSlot<bool> OnShareCallBack;
    };
    // Shared by the whole game for the run.
    static Slots& slots();

    void Awake() override;

    void onRewardVideoFinish();
    void onRewardVideoClose();
    void onRewardVideoShow();
    void onRewardVideoShowFail(const std::string& str);
    void onInterstitialShow();
    void onInterstitialShowFail(const std::string& str);
    void onInterstitialClose();
    void onBannerShow();
    void onBannerShowFail(const std::string& str);
    void onBannerRemoved();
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
    void onAdjustCallBack(const std::string& isSuccess);
    void onShareCallBack(const std::string& result);
    void onUnAckPurchaseListFetched(const std::string& json);
};

template <typename... A>
void CallbackSlot<A...>::Run(A... args) const {
    // a handler may add to the slot: run the ones there now
    const auto handlers = handlers_;
    for (const auto& handler : handlers) handler(args...);
}

}  // namespace Orvane::SDK
