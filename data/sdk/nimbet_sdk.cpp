/*
 * Forwards the game's SDK requests to the one channel it owns, after checking that the channel
 * exists. Requests made before Init are logged and dropped, not queued; vibration is dropped
 * silently and also obeys the player's setting. Rewarded ads and banners get wrapped callbacks,
 * because their answers can come after the page has closed or a newer request was made. Purchases
 * open the loading overlay, which NimbetSDKCallBack closes when the store answers.
 */
#include "data/sdk/nimbet_sdk.h"

#include <fmt/format.h>

#include "data/config/global_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/game_track_event_config.h"
#include "data/sdk/nimbet_sdk_google_play.h"
#include "engine/core/log.h"
#include "framework/core/quenra_logger.h"
#include "framework/ui/ui_manager.h"

using Orvane::GameTrackEventConfig;

void NimbetSDK::Init() {
    InitWith(std::make_unique<Orvane::SDK::Channel::NimbetSDK_GooglePlay>());
}

// Takes ownership of the channel, which must not be null because its Init is called at once.
// Calling this again destroys the channel held before.
void NimbetSDK::InitWith(std::unique_ptr<Orvane::SDK::Channel::INimbetSDK> channel) {
    sdk = std::move(channel);
    sdk->Init();
    // The GM switch is read once here; a later change to it has no effect on isTest until the next
    // Init.
    isTest = Orvane::GlobalConfig::isGM();
    // The cast gives null when the stored data is of another type, and CanVibrate then answers no.
    // The pointer is borrowed, not owned.
    playerSaveData =
        dynamic_cast<PlayerSaveData*>(DataSaveManager::instance().GetData(DataSaveManager::PlayerSaveData));
}

// The guard in front of nearly every forwarded call. The operation name only serves the log line.
bool NimbetSDK::Ready(const char* operation) const {
    if (sdk) return true;
    eng::log::Warning(fmt::format("NimbetSDK.{0} before Init: ignored", operation));
    return false;
}

// Stays silent when it refuses, unlike Ready, as a switched-off setting is a normal case. The
// setting is read at each call, so a change counts from the next vibration on.
bool NimbetSDK::CanVibrate() const {
    return sdk && playerSaveData != nullptr && playerSaveData->openVibrate;
}

void NimbetSDK::ShowReward(const std::string& button_id, SdkAction success, SdkTextAction fail,
                           eng::CancellationToken owner) {
    // Test mode comes before the channel check and skips the channel, the owner check and the
    // completion report.
    if (isTest) {
        if (success) success();
        return;
    }
    if (!Ready("ShowReward")) return;
    // Both callbacks hold a copy of this check. It runs when the answer comes, not now, because
    // the page may close while the ad is playing.
    auto ownerGone = [owner = std::move(owner), button_id] {
        if (!owner.IsCancellationRequested()) return false;
        eng::log::Warning(fmt::format("NimbetSDK.ShowReward {0}: the page that asked is gone", button_id));
        return true;
    };
    // When the caller gave no fail action, the channel receives an empty one instead of a wrapper
    // around nothing.
    sdk->ShowReward(
        [button_id, success = std::move(success), ownerGone] {
            // Testing success first avoids a warning about a lost page when there was no callback
            // to drop.
            if (success && !ownerGone()) success();
            // The report stands outside the owner check: the ad was watched even if its page has
            // gone. Each completion adds 1 to the user's total.
            GameTrackEvent::TrackEvent(GameTrackEventConfig::AD_RV_completed,
                                       TrackProperties{{GameTrackEventConfig::button_id, button_id}});
            GameTrackEvent::OnUserEventAdd(TrackProperties{{GameTrackEventConfig::total_ad_num, 1}});
        },
        fail ? SdkTextAction([fail = std::move(fail), ownerGone](const std::string& error) {
            if (!ownerGone()) fail(error);
        })
             : SdkTextAction());
}

void NimbetSDK::ShowInterstitial() {
    if (Ready("ShowInterstitial")) sdk->ShowInterstitial();
}
// The SDK may answer late: an answer outlived by a newer show or a hide is dropped, so the
// game page's bar always follows the latest request.
void NimbetSDK::ShowBanner(SdkAction success, SdkTextAction fail) {
    // The number rises before the channel check, so even a refused request outdates the earlier
    // ones. For example, a show takes 1 and a hide raises it to 2; the answer to the show then
    // finds 1 against 2 and is dropped.
    const int request = ++bannerRequest;
    if (!Ready("ShowBanner")) {
        if (fail) fail("no banner service");
        return;
    }
    // Captures the number rather than this, and asks HasInstance first, since an answer may arrive
    // after the singleton is gone.
    auto current = [request] { return NimbetSDK::HasInstance() && NimbetSDK::instance().bannerRequest == request; };
    sdk->ShowBanner(
        [current, success = std::move(success)] {
            if (success && current()) success();
        },
        [current, fail = std::move(fail)](const std::string& error) {
            if (fail && current()) fail(error);
        });
}
void NimbetSDK::HideBanner() {
    // Raised even when no channel exists, so a show still waiting for its answer is outdated
    // either way.
    ++bannerRequest;
    if (Ready("HideBanner")) sdk->HideBanner();
}
void NimbetSDK::Purchase(const std::string& productId) {
    if (Ready("Purchase")) sdk->Purchase(productId);
}
void NimbetSDK::GetProductList() {
    if (Ready("GetProductList")) sdk->GetProductList();
}
void NimbetSDK::Share(SdkAction success, SdkAction fail) {
    if (Ready("Share")) sdk->Share(std::move(success), std::move(fail));
}
void NimbetSDK::RequestReview() {
    if (Ready("RequestReview")) sdk->RequestReview();
}
void NimbetSDK::Vibrate(int time) {
    if (CanVibrate()) sdk->Vibrate(time);
}
void NimbetSDK::Vibrate(int time1, int time2, int loop) {
    if (CanVibrate()) sdk->Vibrate(time1, time2, loop);
}
void NimbetSDK::VibrateCancel() {
    if (CanVibrate()) sdk->VibrateCancel();
}
void NimbetSDK::LowVibrate(int repeat) {
    if (CanVibrate()) sdk->LowVibrate(repeat);
}
void NimbetSDK::TrackEvent1(const std::string& name) {
    if (Ready("TrackEvent1")) sdk->TrackEvent1(name);
}
void NimbetSDK::TrackEvent2(const std::string& name, const std::string& json) {
    if (Ready("TrackEvent2")) sdk->TrackEvent2(name, json);
}
void NimbetSDK::SetSuperProperties(const std::string& json) {
    if (Ready("SetSuperProperties")) sdk->SetSuperProperties(json);
}
void NimbetSDK::UserEventAdd(const std::string& json) {
    if (Ready("UserEventAdd")) sdk->UserEventAdd(json);
}
void NimbetSDK::UserEventUnSet(const std::string& json) {
    if (Ready("UserEventUnSet")) sdk->UserEventUnSet(json);
}
void NimbetSDK::UserEventSetOnce(const std::string& json) {
    if (Ready("UserEventSetOnce")) sdk->UserEventSetOnce(json);
}
void NimbetSDK::UserEventSet(const std::string& json) {
    if (Ready("UserEventSet")) sdk->UserEventSet(json);
}

void NimbetSDK::toPay(const std::string& productId) {
    // Refused before the overlay opens, because no store answer would follow to close it.
    if (productId.empty()) {
        eng::log::Error("NimbetSDK.toPay: no store product id, purchase refused");
        return;
    }
    if (Ready("toPay")) sdk->toPay(productId);
    Orvane::UIManager::instance().OpenLoading();
}

void NimbetSDK::toSubscribe(const std::string& productId) {
    if (productId.empty()) {
        eng::log::Error("NimbetSDK.toSubscribe: no store product id, subscription refused");
        return;
    }
    if (Ready("toSubscribe")) sdk->toSubscribe(productId);
    Orvane::UIManager::instance().OpenLoading();
}

// False means either no valid subscription or no channel yet; only the log tells the two apart.
bool NimbetSDK::isSubscribeValid(const std::string& id) {
    return Ready("isSubscribeValid") && sdk->isSubscribeValid(id);
}
void NimbetSDK::RequestShopPayList() {
    if (Ready("RequestShopPayList")) sdk->RequestShopPayList();
}
void NimbetSDK::RequestPurchaseList() {
    if (Ready("RequestPurchaseList")) sdk->RequestPurchaseList();
}
void NimbetSDK::SetSplashAdDisable(bool isDisable) {
    if (Ready("SetSplashAdDisable")) sdk->SetSplashAdDisable(isDisable);
}
void NimbetSDK::SendAdjustEvent(const std::string& token) {
    if (Ready("SendAdjustEvent")) sdk->SendAdjustEvent(token);
}
void NimbetSDK::SendAdjustEvent(const std::string& token, const std::string& key, const std::string& val) {
    if (Ready("SendAdjustEvent")) sdk->SendAdjustEvent(token, key, val);
}
// The answer does not come back here but reaches NimbetSDKCallBack::onUnAckPurchaseListFetched.
void NimbetSDK::RequestUnAckOrderList() {
    Quenra::Utils::QuenraLogger::Log("有购买记录，获取未核销订单列表");
    if (Ready("RequestUnAckOrderList")) sdk->RequestUnAckOrderList();
}
void NimbetSDK::OrderAck(const std::string& orderId) {
    // The value expected here is the purchase token, despite the parameter's name.
    if (orderId.empty()) {
        eng::log::Error("NimbetSDK.OrderAck: no purchase token, acknowledgement refused");
        return;
    }
    if (Ready("OrderAck")) sdk->OrderAck(orderId);
}
void NimbetSDK::SetLevelWin(int levelId) {
    if (Ready("SetLevelWin")) sdk->SetLevelWin(levelId);
}
void NimbetSDK::SetLevelStart(int levelId) {
    if (Ready("SetLevelStart")) sdk->SetLevelStart(levelId);
}
void NimbetSDK::SetLevelLose(int levelId, int progress) {
    if (Ready("SetLevelLose")) sdk->SetLevelLose(levelId, progress);
}
