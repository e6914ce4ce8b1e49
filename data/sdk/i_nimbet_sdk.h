/*
 * Defines the contract between NimbetSDK and whatever carries out its requests, plus an
 * implementation that needs no platform. NimbetSDK owns one channel, calls Init on it once when
 * taking it over and then forwards requests to it. Ads and shares answer through the callbacks
 * passed in, while most other requests return nothing. Analytics properties cross this border as
 * finished JSON text.
 */
#pragma once

#include <functional>
#include <string>

namespace Orvane::SDK::Channel {

using SdkAction = std::function<void()>;
using SdkTextAction = std::function<void(const std::string&)>;

// One way of reaching the maker's SDK. The level reports have an empty default body.
class INimbetSDK {
public:
    // NimbetSDK deletes its channel through a pointer to this interface, so the destructor has to
    // be virtual.
    virtual ~INimbetSDK() = default;

    virtual std::string TAG() const = 0;
    // NimbetSDK does not consult this flag before forwarding; it only checks that it holds a
    // channel.
    virtual bool IsInit() const = 0;
    virtual void SetIsInit(bool value) = 0;
    virtual void Init() = 0;
    // The fail action may be empty, as NimbetSDK passes an empty one on when its caller gave none.
    // Test it before the call: calling an empty std::function throws.
    virtual void ShowReward(SdkAction success, SdkTextAction fail) = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner(SdkAction success, SdkTextAction fail) = 0;
    virtual void HideBanner() = 0;
    virtual void Purchase(const std::string& productId) = 0;
    virtual void GetProductList() = 0;
    // Both actions may be empty, since NimbetSDK::Share defaults them to null. Unlike the ad
    // calls, a failed share carries no error text.
    virtual void Share(SdkAction success, SdkAction fail) = 0;
    virtual void RequestReview() = 0;
    virtual void Vibrate(int time) = 0;
    virtual void Vibrate(int time1, int time2, int loop) = 0;
    virtual void VibrateCancel() = 0;
    virtual void LowVibrate(int repeat) = 0;
    virtual void TrackEvent1(const std::string& eventName) = 0;
    virtual void TrackEvent2(const std::string& eventName, const std::string& properties) = 0;
    virtual void SetSuperProperties(const std::string& json) = 0;
    virtual void UserEventAdd(const std::string& json) = 0;
    virtual void UserEventUnSet(const std::string& json) = 0;
    virtual void UserEventSetOnce(const std::string& json) = 0;
    virtual void UserEventSet(const std::string& json) = 0;
    // NimbetSDK refuses an empty product id beforehand, so a call coming through it carries some
    // text.
    virtual void toPay(const std::string& productId) = 0;
    virtual void toSubscribe(const std::string& productId) = 0;
    virtual void RequestShopPayList() = 0;
    virtual void RequestPurchaseList() = 0;
    virtual bool isSubscribeValid(const std::string& productId) = 0;
    virtual void SetSplashAdDisable(bool isDisable) = 0;
    virtual void SendAdjustEvent(const std::string& token) = 0;
    virtual void SendAdjustEvent(const std::string& token, const std::string& key,
                                 const std::string& val) = 0;
    virtual void RequestUnAckOrderList() = 0;
    virtual void OrderAck(const std::string& orderId) = 0;
    // A win has no default body, so a new channel must implement it, while start and lose may be
    // left out.
    virtual void SetLevelWin(int levelId) = 0;
    virtual void SetLevelStart(int /*levelId*/) {}
    virtual void SetLevelLose(int /*levelId*/, int /*progress*/) {}
};

// Answers everything locally: ads and shares succeed at once, the rest does nothing.
class NimbetSDK_Default final : public INimbetSDK {
public:
    std::string TAG() const override { return {}; }
    bool IsInit() const override { return isInit_; }
    void SetIsInit(bool value) override { isInit_ = value; }
    void Init() override { isInit_ = true; }
    // The success runs before this call returns, so a caller must have its own state ready first.
    // The fail action is never used.
    void ShowReward(SdkAction success, SdkTextAction) override {
        if (success) success();
    }
    void ShowInterstitial() override {}
    // Neither action runs, so a banner request gets no answer from this channel.
    void ShowBanner(SdkAction, SdkTextAction) override {}
    void HideBanner() override {}
    void Purchase(const std::string&) override {}
    void GetProductList() override {}
    void Share(SdkAction success, SdkAction) override {
        if (success) success();
    }
    void RequestReview() override {}
    void Vibrate(int) override {}
    void Vibrate(int, int, int) override {}
    void VibrateCancel() override {}
    void LowVibrate(int) override {}
    void TrackEvent1(const std::string&) override {}
    void TrackEvent2(const std::string&, const std::string&) override {}
    void SetSuperProperties(const std::string&) override {}
    void UserEventAdd(const std::string&) override {}
    void UserEventUnSet(const std::string&) override {}
    void UserEventSetOnce(const std::string&) override {}
    void UserEventSet(const std::string&) override {}
    void toPay(const std::string&) override {}
    void toSubscribe(const std::string&) override {}
    void RequestShopPayList() override {}
    void RequestPurchaseList() override {}
    // No subscription counts as valid on this channel, whatever the id.
    bool isSubscribeValid(const std::string&) override { return false; }
    void SetSplashAdDisable(bool) override {}
    void SendAdjustEvent(const std::string&) override {}
    void SendAdjustEvent(const std::string&, const std::string&, const std::string&) override {}
    void RequestUnAckOrderList() override {}
    void OrderAck(const std::string&) override {}
    void SetLevelWin(int) override {}

private:
    bool isInit_ = false;
};

}  // namespace Orvane::SDK::Channel
