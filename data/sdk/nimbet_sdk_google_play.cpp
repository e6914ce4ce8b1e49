/*
 * Turns SDK operations into calls of named Java methods through the engine's host, and turns the
 * answers back into callbacks or bus messages. Some answers are the text a call returns, such as
 * the product list, which is parsed and published before the method ends. Others come later: the
 * callback object finds the channel through Active() and runs the callbacks that the last request
 * stored. Init therefore has to run before such an answer can reach this channel. A reward's two
 * callbacks belong to one request, so settling one side disarms the other.
 */
#include "data/sdk/nimbet_sdk_google_play.h"

#include <any>
#include <vector>

#include <fmt/format.h>

#include "data/sdk/nimbet_sdk_callback.h"
#include "data/sdk/purchase_texts.h"
#include "data/sdk/sdk_records.h"
#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/game_object.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane::SDK::Channel {
namespace {

using eng::host::Arg;

// One element of either store list. A key missing from the JSON leaves its field at the default,
// so {"product":"b"} reads as a record with an empty price and an empty originalJson. The field
// names double as the JSON keys.
struct PurchaseInfo {
    std::string product;
    std::string formattedPrice;
    std::string originalJson;
    std::int64_t priceAmountMicros = 0;
};
ENG_JSON_FIELDS(PurchaseInfo, product, formattedPrice, originalJson, priceAmountMicros)

// The banner's pending pair is the channel's static state, as the callback slots are.
struct BannerSlots {
    SdkAction onBannerShowCB;
    SdkTextAction onBannerShowFailCB;
};
BannerSlots& Banner() {
    static eng::Lazy<BannerSlots> slots;
    return slots.Get();
}

// The channel the callback object's answers reach.
struct Hook {
    // Not owned: Init sets it, and the destructor clears it if it still points to the channel
    // being destroyed.
    NimbetSDK_GooglePlay* active = nullptr;
};
Hook& Hooked() {
    static eng::Lazy<Hook> hook;
    return hook.Get();
}

// The array's records; one that does not read is skipped (logged) so that it cannot hide
// the others. False only when the text is no array.
bool ReadList(const std::string& text, std::vector<PurchaseInfo>& out, const char* what) {
    eng::json::Json parsed;
    eng::json::Status status = eng::json::Parse(text, parsed);
    // Text can be valid JSON and still be no list, such as an object; this folds that case into
    // the same failure path as a parse error.
    if (status && !parsed.is_array()) status = eng::json::Status::Fail("not an array");
    if (!status) {
        eng::log::Error(fmt::format("{0}: unreadable list ({1})", what, UnreadableReason(status)));
        return false;
    }
    for (const auto& element : parsed) {
        PurchaseInfo record;
        // A fresh record for each element, so a half-read one leaves no values behind for the
        // next.
        if (const auto read = eng::json::FromJson(element, record); !read) {
            eng::log::Error(
                fmt::format("{0}: skipped an unreadable record ({1})", what, UnreadableReason(read)));
            continue;
        }
        out.push_back(std::move(record));
    }
    return true;
}

}  // namespace

// Without a host the result is an empty string, the same as a Java method that returns nothing, so
// callers that must tell the two apart ask IsAvailable() themselves.
std::string NimbetSDK_GooglePlay::CallStatic(const char* method, const eng::host::Args& args) {
    auto& host = eng::host::Current();
    if (!host.IsAvailable()) return {};
    return host.CallStatic(method, args);
}

// For methods on the activity instance; CallStatic serves the static ones. The kind has to match
// the Java declaration, so the two are not interchangeable.
std::string NimbetSDK_GooglePlay::Call(const char* method, const eng::host::Args& args) {
    auto& host = eng::host::Current();
    if (!host.IsAvailable()) return {};
    return host.Call(method, args);
}

NimbetSDK_GooglePlay::~NimbetSDK_GooglePlay() {
    // The test matters when a replacement was initialised before this channel dies: clearing
    // without it would cut off the new channel's answers.
    if (Hooked().active == this) Hooked().active = nullptr;
}

NimbetSDK_GooglePlay* NimbetSDK_GooglePlay::Active() {
    return Hooked().active;
}

void NimbetSDK_GooglePlay::Init() {
    // The class is registered before a component of it is created. The lookup by name keeps a
    // second Init from making a second object that answers to the same name.
    NimbetSDKCallBack::RegisterClass();
    if (eng::GameObject::Find(NimbetSDKCallBack::kObjectName) == nullptr)
        eng::GameObject::Create(NimbetSDKCallBack::kObjectName)->AddComponent<NimbetSDKCallBack>();
    // the answers go to this channel from now on, so a replaced channel is never called
    Hooked().active = this;
}

void NimbetSDK_GooglePlay::ShowReward(SdkAction success, SdkTextAction fail) {
    // Both slots are filled before the Java call, so an answer cannot find the previous request's
    // callbacks.
    onRewardFinish = std::move(success);
    onRewarFail = std::move(fail);
    CallStatic("showReward");
}

void NimbetSDK_GooglePlay::ShowRewardFinish() {
    // a failure or close can no longer come for this request
    onRewarFail = nullptr;
    if (!onRewardFinish) return;
    // The slot is emptied before the callback runs. If the callback asks for another ad,
    // ShowReward fills the slots again, and clearing them afterwards would wipe that new request.
    SdkAction finish = std::move(onRewardFinish);
    onRewardFinish = nullptr;
    finish();
}

void NimbetSDK_GooglePlay::ShowRewardFail(const std::string& error) {
    // a failed ad must not leave its success armed for the next answer
    onRewardFinish = nullptr;
    if (!onRewarFail) return;
    SdkTextAction fail = std::move(onRewarFail);
    onRewarFail = nullptr;
    fail(error);
}

void NimbetSDK_GooglePlay::ShowRewardClose() {
    // closed before it finished: no reward, and a late finish pays nobody
    if (!onRewardFinish) return;
    // Goes through the failure path so that the success is disarmed too. After a finish the
    // success slot is already empty, so the close that normally follows a finished ad stops at the
    // check above.
    ShowRewardFail("closed");
}

void NimbetSDK_GooglePlay::ShowInterstitial() {
    CallStatic("showInterstitial");
}

void NimbetSDK_GooglePlay::ShowBanner(SdkAction success, SdkTextAction fail) {
    Banner().onBannerShowCB = std::move(success);
    Banner().onBannerShowFailCB = std::move(fail);
    CallStatic("showBanner");
}

void NimbetSDK_GooglePlay::ShowBannerCB() {
    // Taken out before it runs, for the same reason as the reward callbacks: the callback may show
    // another banner and fill the slot again.
    SdkAction cb = std::move(Banner().onBannerShowCB);
    Banner().onBannerShowCB = nullptr;
    if (cb) cb();
}

void NimbetSDK_GooglePlay::ShowBannerFailCB(const std::string& error) {
    SdkTextAction cb = std::move(Banner().onBannerShowFailCB);
    Banner().onBannerShowFailCB = nullptr;
    if (cb) cb(error);
}

void NimbetSDK_GooglePlay::HideBanner() {
    CallStatic("hideBanner");
}
void NimbetSDK_GooglePlay::Purchase(const std::string& productId) {
    CallStatic("purchase", {Arg{productId}});
}
void NimbetSDK_GooglePlay::GetProductList() {
    CallStatic("getProductList");
}

void NimbetSDK_GooglePlay::Share(SdkAction success, SdkAction fail) {
    // The pair becomes one function of the result flag, and either side may be null. It stays
    // stored after an answer, so a second answer to the same share runs it again, until the next
    // Share replaces it.
    onShareCallBack = [success = std::move(success), fail = std::move(fail)](bool ok) {
        if (ok && success) success();
        if (!ok && fail) fail();
    };
    CallStatic("shareMessage");
}

void NimbetSDK_GooglePlay::ShareCallBack(bool ok) {
    if (onShareCallBack) onShareCallBack(ok);
}

void NimbetSDK_GooglePlay::RequestReview() {
    Call("requestReview");
}
void NimbetSDK_GooglePlay::Vibrate(int time) {
    CallStatic("vibrate", {Arg{time}});
}
void NimbetSDK_GooglePlay::Vibrate(int time1, int time2, int loop) {
    CallStatic("vibrate", {Arg{time1}, Arg{time2}, Arg{loop}});
}
void NimbetSDK_GooglePlay::VibrateCancel() {
    CallStatic("vibrateCancel");
}
void NimbetSDK_GooglePlay::LowVibrate(int) {}
void NimbetSDK_GooglePlay::TrackEvent1(const std::string& eventName) {
    CallStatic("trackEvent1", {Arg{eventName}});
}
void NimbetSDK_GooglePlay::TrackEvent2(const std::string& eventName, const std::string& properties) {
    CallStatic("trackEvent2", {Arg{eventName}, Arg{properties}});
}
void NimbetSDK_GooglePlay::SetSuperProperties(const std::string& json) {
    CallStatic("setSuperProperties", {Arg{json}});
}
void NimbetSDK_GooglePlay::UserEventAdd(const std::string& json) {
    CallStatic("userEventAdd", {Arg{json}});
}
void NimbetSDK_GooglePlay::UserEventUnSet(const std::string& json) {
    CallStatic("userEventUnset", {Arg{json}});
}
void NimbetSDK_GooglePlay::UserEventSetOnce(const std::string& json) {
    CallStatic("userEventSetOnce", {Arg{json}});
}
void NimbetSDK_GooglePlay::UserEventSet(const std::string& json) {
    CallStatic("userEventSet", {Arg{json}});
}

void NimbetSDK_GooglePlay::toPay(const std::string& productId) {
    eng::log::Info(fmt::format("[toPay]{0}", productId));
    CallStatic("purchase", {Arg{productId}});
}

void NimbetSDK_GooglePlay::toSubscribe(const std::string& productId) {
    eng::log::Info(fmt::format("[toSubscribe]{0}", productId));
    CallStatic("subscribe", {Arg{productId}});
}

void NimbetSDK_GooglePlay::RequestShopPayList() {
    // Checked here because CallStatic would return an empty text, which ReadList would log as an
    // unreadable list.
    if (!eng::host::Current().IsAvailable()) return;
    eng::log::Info("[RequestShopPayList]查询 ");
    const std::string text = CallStatic("getProductList");
    std::vector<PurchaseInfo> records;
    // An unreadable list publishes nothing, while an empty array still publishes an empty list;
    // listeners can tell "no answer" from "no products".
    if (!ReadList(text, records, "[RequestShopPayList]")) return;
    eng::log::Info(fmt::format("[RequestShopPayList]：{0} ", text));
    std::vector<ShopPayItem> items;
    items.reserve(records.size());
    for (const auto& record : records) {
        items.push_back({record.product, record.formattedPrice, record.priceAmountMicros});
        eng::log::Info("[ShopItem]：" + record.product + "  " + record.formattedPrice + " ");
    }
    Orvane::PubSubManager::instance().Publish(Orvane::GameGlobalEventConfig::Pay_ShopPayList,
                                              std::move(items));
}

void NimbetSDK_GooglePlay::RequestPurchaseList() {
    if (!eng::host::Current().IsAvailable()) return;
    eng::log::Info("[getPurchaseInfoList]查询 ");
    std::vector<PurchaseInfo> records;
    if (!ReadList(CallStatic("getPurchaseInfoList"), records, "[getPurchaseInfoList]")) return;
    std::vector<PayInfo> owned;
    owned.reserve(records.size());
    for (const auto& record : records) {
        PayInfo info;
        // originalJson is JSON held inside a JSON string, so it takes a second parse after
        // ReadList has read the outer record.
        const eng::json::Status status = eng::json::FromText(record.originalJson, info);
        // The empty text is tested on its own, since a record without the key passes ReadList with
        // an empty originalJson.
        if (!status || record.originalJson.empty()) {
            // an empty element would look like a purchase of nothing
            eng::log::Error(
                fmt::format("[getPurchaseInfoList] skipped a record without a readable originalJson ({0})",
                            status ? std::string("empty") : UnreadableReason(status)));
            continue;
        }
        owned.push_back(std::move(info));
    }
    Orvane::PubSubManager::instance().Publish(Orvane::GameGlobalEventConfig::Pay_ShopPurchase,
                                              std::move(owned));
}

bool NimbetSDK_GooglePlay::isSubscribeValid(const std::string& productId) {
    // Any other text counts as not valid, including "true" and the empty string that comes back
    // without a host.
    return CallStatic("isSubscribeValid", {Arg{productId}}) == "1";
}

void NimbetSDK_GooglePlay::SetSplashAdDisable(bool isDisable) {
    Call("setSplashAdDisable", {Arg{isDisable}});
}
void NimbetSDK_GooglePlay::SendAdjustEvent(const std::string& token) {
    CallStatic("trackAdjustEvent", {Arg{token}});
}
void NimbetSDK_GooglePlay::SendAdjustEvent(const std::string& token, const std::string& key,
                                           const std::string& val) {
    CallStatic("trackAdjustEvent", {Arg{token}, Arg{key}, Arg{val}});
}
void NimbetSDK_GooglePlay::RequestUnAckOrderList() {
    CallStatic("RequestUnAckOrderList");
}
void NimbetSDK_GooglePlay::OrderAck(const std::string& orderId) {
    CallStatic("ackPurchase", {Arg{orderId}});
}
// The capital S and the static call differ from the two level methods below; the name is looked up
// as written, so they must not be made alike.
void NimbetSDK_GooglePlay::SetLevelWin(int levelId) {
    CallStatic("SetLevelWin", {Arg{levelId}});
}
void NimbetSDK_GooglePlay::SetLevelStart(int levelId) {
    Call("setLevelStart", {Arg{levelId}});
}
void NimbetSDK_GooglePlay::SetLevelLose(int levelId, int progress) {
    Call("setLevelLose", {Arg{levelId}, Arg{progress}});
}

}  // namespace Orvane::SDK::Channel
