/*
 * Receives the SDK's answers as methods registered by name and passes each to whoever waits for
 * it. Ad and share answers go to the Google Play channel, purchase results are published as
 * Pay_PayFinish, and unacknowledged orders go to the shop through a port. Purchase answers share
 * one set of booked keys, so a purchase reported twice is published once. Every purchase answer
 * also closes the loading overlay that NimbetSDK opened.
 */
#include "data/sdk/nimbet_sdk_callback.h"

#include <fmt/format.h>

#include "data/sdk/nimbet_sdk_google_play.h"
#include "data/sdk/purchase_texts.h"
#include "data/sdk/sdk_records.h"
#include "data/sdk/sdk_ports.h"
#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/ui_manager.h"

namespace Orvane::SDK {
namespace {

using Channel::NimbetSDK_GooglePlay;

// The set is held in memory and nothing here saves it, so after a restart the same purchase counts
// as new.
struct State {
    // orders already passed on: the store may answer one purchase twice
    std::set<std::string> answered;
};

State& S() {
    static eng::Lazy<State> state;
    return state.Get();
}

// Hands an answer to the channel initialised last; none is there before the first Init.
template <typename F>
void ToChannel(const char* name, F&& answer) {
    // Without an active channel the answer is dropped and nothing is logged.
    if (auto* channel = NimbetSDK_GooglePlay::Active()) eng::Guarded(name, [&] { answer(*channel); });
}

// Success and failure share this one event; the kind inside the EventCall tells subscribers which
// it is.
void PublishPayFinish(EventCall call) {
    Orvane::PubSubManager::instance().Publish(Orvane::GameGlobalEventConfig::Pay_PayFinish, std::move(call));
}

// The keys one purchase is known by: its token, and the store's order id when the record
// has one. An answer that shares either with an earlier one is the same purchase.
std::vector<std::string> OrderKeys(const eng::json::Json& record, const PayInfo& info) {
    // The prefixes keep a token and an order id with the same text apart. Token abc with order id
    // 42 gives token:abc and order:42.
    std::vector<std::string> keys{"token:" + info.purchaseToken};
    if (record.is_object()) {
        const auto it = record.find("orderId");
        // An empty order id is left out, otherwise all purchases without one would share the key
        // order: and look like repeats.
        if (it != record.end() && it->is_string() && !it->get<std::string>().empty())
            keys.push_back("order:" + it->get<std::string>());
    }
    return keys;
}

// Books the purchase's keys; false when one of them was booked already.
bool FirstAnswer(const std::vector<std::string>& keys) {
    auto& answered = S().answered;
    bool first = true;
    // All keys are looked up before any is inserted, as a key booked first would find itself. Once
    // first is false it stays false.
    for (const auto& key : keys) first = answered.count(key) == 0 && first;
    // Keys are booked even for a repeat, so the links grow. After token A, an answer with token A
    // and order 1 is a repeat but books order 1, and a later token B with order 1 is then
    // recognised too.
    answered.insert(keys.begin(), keys.end());
    return first;
}

}  // namespace

// The texts are the names the methods are found by, so they must match what the sender uses. A new
// answer needs its line here as well as its method.
void NimbetSDKCallBack::RegisterClass() {
    using C = NimbetSDKCallBack;
    eng::ComponentRegistry::Register<C>("NimbetSDKCallBack");
    eng::ComponentRegistry::RegisterMethod<C>("onRewardVideoFinish", &C::onRewardVideoFinish);
    eng::ComponentRegistry::RegisterMethod<C>("onRewardVideoClose", &C::onRewardVideoClose);
    eng::ComponentRegistry::RegisterMethod<C>("onRewardVideoShow", &C::onRewardVideoShow);
    eng::ComponentRegistry::RegisterMethod<C>("onRewardVideoShowFail", &C::onRewardVideoShowFail);
    eng::ComponentRegistry::RegisterMethod<C>("onInterstitialShow", &C::onInterstitialShow);
    eng::ComponentRegistry::RegisterMethod<C>("onInterstitialShowFail", &C::onInterstitialShowFail);
    eng::ComponentRegistry::RegisterMethod<C>("onInterstitialClose", &C::onInterstitialClose);
    eng::ComponentRegistry::RegisterMethod<C>("onBannerShow", &C::onBannerShow);
    eng::ComponentRegistry::RegisterMethod<C>("onBannerShowFail", &C::onBannerShowFail);
    eng::ComponentRegistry::RegisterMethod<C>("onBannerRemoved", &C::onBannerRemoved);
    eng::ComponentRegistry::RegisterMethod<C>("onCardAdShow", &C::onCardAdShow);
    eng::ComponentRegistry::RegisterMethod<C>("onCardAdRemoved", &C::onCardAdRemoved);
    eng::ComponentRegistry::RegisterMethod<C>("onCardAdShowFail", &C::onCardAdShowFail);
    eng::ComponentRegistry::RegisterMethod<C>("onFbCancel", &C::onFbCancel);
    eng::ComponentRegistry::RegisterMethod<C>("onFbError", &C::onFbError);
    eng::ComponentRegistry::RegisterMethod<C>("onFbSuccess", &C::onFbSuccess);
    eng::ComponentRegistry::RegisterMethod<C>("onProductsFetched", &C::onProductsFetched);
    eng::ComponentRegistry::RegisterMethod<C>("onPurchasedProductsFetched", &C::onPurchasedProductsFetched);
    eng::ComponentRegistry::RegisterMethod<C>("onReviewTriggerFail", &C::onReviewTriggerFail);
    eng::ComponentRegistry::RegisterMethod<C>("onPurchaseSuccess", &C::onPurchaseSuccess);
    eng::ComponentRegistry::RegisterMethod<C>("onPurchaseFail", &C::onPurchaseFail);
    eng::ComponentRegistry::RegisterMethod<C>("onAdjustCallBack", &C::onAdjustCallBack);
    eng::ComponentRegistry::RegisterMethod<C>("onShareCallBack", &C::onShareCallBack);
    eng::ComponentRegistry::RegisterMethod<C>("onUnAckPurchaseListFetched", &C::onUnAckPurchaseListFetched);
}

void NimbetSDKCallBack::Awake() {
    eng::log::Info("NimbetSDKCallBack awake");
    // Answers can arrive after a scene change, so the object must survive scene loads.
    eng::DontDestroyOnLoad(GetGameObject());
}

void NimbetSDKCallBack::onRewardVideoFinish() {
    ToChannel("onRewardVideoFinish", [](NimbetSDK_GooglePlay& c) { c.ShowRewardFinish(); });
}
void NimbetSDKCallBack::onRewardVideoClose() {
    ToChannel("onRewardVideoClose", [](NimbetSDK_GooglePlay& c) { c.ShowRewardClose(); });
}
void NimbetSDKCallBack::onRewardVideoShowFail(const std::string& str) {
    ToChannel("onRewardVideoShowFail", [&str](NimbetSDK_GooglePlay& c) { c.ShowRewardFail(str); });
}
// Banner answers use static functions of the channel class and so do not need an active channel.
// Whether the answer is still wanted is decided by the wrappers made in NimbetSDK::ShowBanner.
void NimbetSDKCallBack::onBannerShow() {
    eng::Guarded("onBannerShow", [] { NimbetSDK_GooglePlay::ShowBannerCB(); });
}
void NimbetSDKCallBack::onBannerShowFail(const std::string& str) {
    eng::Guarded("onBannerShowFail", [&str] { NimbetSDK_GooglePlay::ShowBannerFailCB(str); });
}

// Ends in one of three ways: an unreadable record is published as a failure, a repeat is only
// logged, and a new purchase is published as a success.
void NimbetSDKCallBack::onPurchaseSuccess(const std::string& purchases) {
    eng::json::Json record;
    PayInfo info;
    eng::json::Status status = eng::json::Parse(purchases, record);
    if (status) status = eng::json::FromJson(record, info);
    std::string reason = status ? std::string() : UnreadableReason(status);
    // Valid JSON is not enough: without a product id the shop cannot tell what was bought, and an
    // empty token would give different purchases the same key.
    if (status && (info.productId.empty() || info.purchaseToken.empty()))
        reason = "no productId or purchaseToken";
    if (!reason.empty()) {
        // never book what cannot be read: the shop hears a failure. Neither hears the text,
        // which may carry the purchase token.
        eng::log::Error(fmt::format("NimbetSDKCallBack: unreadable purchase ({0}), {1} characters", reason,
                                    purchases.size()));
        PublishPayFinish(EventCall(EventCall::kFail, "unreadable purchase: " + reason, {}));
        Orvane::UIManager::instance().CloseLoading();
        return;
    }
    // Only the masked token goes into the log.
    eng::log::Info(fmt::format("NimbetSDKCallBack: purchase succeeded: {0} x{1}, token {2}", info.productId,
                               info.quantity, MaskToken(info.purchaseToken)));
    // Booked before publishing, so a second answer that arrives while subscribers are still at
    // work already counts as a repeat.
    if (!FirstAnswer(OrderKeys(record, info))) {
        eng::log::Warning(
            fmt::format("NimbetSDKCallBack: purchase {0} answered again, passed on once", info.productId));
        // A repeat publishes nothing, yet the overlay must still close or the player would stay
        // locked behind it.
        Orvane::UIManager::instance().CloseLoading();
        return;
    }
    // Subscribers get both the untouched text and the parsed record.
    PublishPayFinish(EventCall(EventCall::kSuccess, purchases, info));
    Orvane::UIManager::instance().CloseLoading();
}

// A failure books no key, so a later success for the same product still gets through.
void NimbetSDKCallBack::onPurchaseFail(const std::string& errorMsg) {
    eng::log::Info("NimbetSDKCallBack: purchase failed: " + errorMsg);
    PublishPayFinish(EventCall(EventCall::kFail, errorMsg, {}));
    Orvane::UIManager::instance().CloseLoading();
}

// Accepts two forms: a JSON object with a boolean isSuccess, or the bare text true. An object
// without that field, or with the string "true" in it, counts as a failed share.
void NimbetSDKCallBack::onShareCallBack(const std::string& result) {
    bool ok = false;
    eng::json::Json parsed;
    if (eng::json::Parse(result, parsed) && parsed.is_object()) {
        const auto it = parsed.find("isSuccess");
        ok = it != parsed.end() && it->is_boolean() && it->get<bool>();
    } else {
        // The bare text true is valid JSON but no object, so it also ends up here. The match is
        // exact, so True with a capital is a failure.
        ok = result == "true";
    }
    ToChannel("onShareCallBack", [ok](NimbetSDK_GooglePlay& c) { c.ShareCallBack(ok); });
}

void NimbetSDKCallBack::onUnAckPurchaseListFetched(const std::string& json) {
    eng::log::Info("NimbetSDKCallBack: unacknowledged orders arrived");
    eng::json::Json parsed;
    eng::json::Status status = eng::json::Parse(json, parsed);
    // The object test comes first because the key lookups after it need an object.
    if (status && (!parsed.is_object() || !parsed.contains("list") || !parsed["list"].is_array()))
        status = eng::json::Status::Fail("no list");
    if (!status) {
        eng::log::Error(
            fmt::format("NimbetSDKCallBack: unreadable order list ({0})", UnreadableReason(status)));
        return;
    }
    // one order that does not read must not keep the paid others from the shop
    UnAckOrderListWrapper wrapper;
    for (const auto& element : parsed["list"]) {
        // A fresh order for each element, so no field of the one before can leak into it.
        UnAckOrderBean order;
        if (const auto read = eng::json::FromJson(element, order); !read) {
            eng::log::Error(
                fmt::format("NimbetSDKCallBack: skipped an unreadable order ({0})", UnreadableReason(read)));
            // With three elements and the second unreadable, the shop receives the first and the
            // third.
            continue;
        }
        wrapper.list.push_back(std::move(order));
    }
    for (const auto& order : wrapper.list)
        eng::log::Info(fmt::format("NimbetSDKCallBack: order x{0} {1}, token {2}", order.quantity,
                                   order.w_product_name, MaskToken(order.purchase_token)));
    // An empty list is handed over too, so the shop also learns that nothing is open.
    eng::Guarded("unacknowledged orders",
                 [&] { DataPorts::Get<UnAckPurchases>().OnUnAckPurchaseListReceived(wrapper.list); });
}

}  // namespace Orvane::SDK
