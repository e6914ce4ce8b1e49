#pragma once

#include <string>

#include "data/sdk/i_nimbet_sdk.h"
#include "engine/host/host.h"

namespace Orvane::SDK::Channel {

// The Java side of the SDK on the Android host, reached through the engine's host by the
// activity's method names. Without a host every operation does nothing.
class NimbetSDK_GooglePlay final : public INimbetSDK {
public:
    NimbetSDK_GooglePlay() = default;
    NimbetSDK_GooglePlay(const NimbetSDK_GooglePlay&) = delete;
    NimbetSDK_GooglePlay& operator=(const NimbetSDK_GooglePlay&) = delete;
    ~NimbetSDK_GooglePlay() override;

    std::string TAG() const override { return {}; }
    bool IsInit() const override { return isInit_; }
    void SetIsInit(bool value) override { isInit_ = value; }
    // Makes the "NimbetSDKCallBack" object; its reward and share answers reach this channel.
    void Init() override;
    void ShowReward(SdkAction success, SdkTextAction fail) override;
    void ShowInterstitial() override;
    void ShowBanner(SdkAction success, SdkTextAction fail) override;
    void HideBanner() override;
    void Purchase(const std::string& productId) override;
    void GetProductList() override;
    void Share(SdkAction success, SdkAction fail) override;
    void RequestReview() override;
    void Vibrate(int time) override;
    void Vibrate(int time1, int time2, int loop) override;
    void VibrateCancel() override;
    void LowVibrate(int repeat) override;
    void TrackEvent1(const std::string& eventName) override;
    void TrackEvent2(const std::string& eventName, const std::string& properties) override;
    void SetSuperProperties(const std::string& json) override;
    void UserEventAdd(const std::string& json) override;
    void UserEventUnSet(const std::string& json) override;
    void UserEventSetOnce(const std::string& json) override;
    void UserEventSet(const std::string& json) override;
    void toPay(const std::string& productId) override;
    void toSubscribe(const std::string& productId) override;
    // Publishes "Pay_ShopPayList" from the store's product list.
    void RequestShopPayList() override;
    // Publishes "Pay_ShopPurchase" from the owned purchases.
    void RequestPurchaseList() override;
    bool isSubscribeValid(const std::string& productId) override;
    void SetSplashAdDisable(bool isDisable) override;
    void SendAdjustEvent(const std::string& token) override;
    void SendAdjustEvent(const std::string& token, const std::string& key, const std::string& val) override;
    void RequestUnAckOrderList() override;
    void OrderAck(const std::string& orderId) override;
    void SetLevelWin(int levelId) override;
    void SetLevelStart(int levelId) override;
    void SetLevelLose(int levelId, int progress) override;

    // The answers, handed on by the callback object.
    void ShowRewardFinish();
    void ShowRewardFail(const std::string& error);
    void ShowRewardClose();
    void ShareCallBack(bool ok);
    static void ShowBannerCB();
    static void ShowBannerFailCB(const std::string& error);

    // The channel the callback object answers: the one initialised last (null before any).
    static NimbetSDK_GooglePlay* Active();

    bool HasPendingReward() const {
        return static_cast<bool>(onRewardFinish) || static_cast<bool>(onRewarFail);
    }

private:
    std::string CallStatic(const char* method, const eng::host::Args& args = {});
    std::string Call(const char* method, const eng::host::Args& args = {});


    bool isInit_ = false;
    SdkAction onRewardFinish;
    SdkTextAction onRewarFail;
    std::function<void(bool)> onShareCallBack;
};

}  // namespace Orvane::SDK::Channel
