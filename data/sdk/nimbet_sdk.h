#pragma once

#include <memory>
#include <string>

#include "data/sdk/i_nimbet_sdk.h"
#include "engine/async/cancellation.h"
#include "framework/core/singleton.h"

class PlayerSaveData;

// The game's one door to the maker's SDK: ads, purchases, store lists, share, review,
// vibration, analytics transport, attribution and level reports. Works after Init.
class NimbetSDK : public Orvane::Singleton<NimbetSDK> {
public:
    using SdkAction = Orvane::SDK::Channel::SdkAction;
    using SdkTextAction = Orvane::SDK::Channel::SdkTextAction;

    // Opens the Android channel, takes the GM switch as the test mode and binds the player record.
    void Init();
    // Tests: a channel of their own instead of the Android one.
    void InitWith(std::unique_ptr<Orvane::SDK::Channel::INimbetSDK> channel);
    Orvane::SDK::Channel::INimbetSDK* channel() const { return sdk.get(); }

    // In test mode the success runs at once; otherwise it runs when the ad finished,
    // followed by the completion report. With an owner (the page that asked), its callbacks
    // are dropped (logged) once the owner is gone; the completion is still reported.
    void ShowReward(const std::string& button_id, SdkAction success, SdkTextAction fail = nullptr,
                    eng::CancellationToken owner = {});
    void ShowInterstitial();
    // Only the latest show or hide is answered; before Init the banner fails at once.
    void ShowBanner(SdkAction success, SdkTextAction fail);
    void HideBanner();
    void Purchase(const std::string& productId);
    void GetProductList();
    void Share(SdkAction success = nullptr, SdkAction fail = nullptr);
    void RequestReview();
    void Vibrate(int time);
    void Vibrate(int time1, int time2, int loop);
    void VibrateCancel();
    void LowVibrate(int repeat);
    void TrackEvent1(const std::string& name);
    void TrackEvent2(const std::string& name, const std::string& json);
    void SetSuperProperties(const std::string& json);
    void UserEventAdd(const std::string& json);
    void UserEventUnSet(const std::string& json);
    void UserEventSetOnce(const std::string& json);
    void UserEventSet(const std::string& json);
    // Both open the loading overlay; an empty product id is refused (logged).
    void toPay(const std::string& productId);
    void toSubscribe(const std::string& productId);
    bool isSubscribeValid(const std::string& id);
    void RequestShopPayList();
    void RequestPurchaseList();
    void SetSplashAdDisable(bool isDisable);
    void SendAdjustEvent(const std::string& token);
    void SendAdjustEvent(const std::string& token, const std::string& key, const std::string& val);
    void RequestUnAckOrderList();
    // An empty token is refused (logged).
    void OrderAck(const std::string& orderId);
    void SetLevelWin(int levelId);
    void SetLevelStart(int levelId);
    void SetLevelLose(int levelId, int progress);
    void ChangeTestVal() { isTest = !isTest; }
    bool GetVideoState() const { return isTest; }

private:
    // false (logged) before Init
    bool Ready(const char* operation) const;
    bool CanVibrate() const;

    std::unique_ptr<Orvane::SDK::Channel::INimbetSDK> sdk;
    PlayerSaveData* playerSaveData = nullptr;
    bool isTest = false;
    int bannerRequest = 0;  // raised by every show and hide request
};
