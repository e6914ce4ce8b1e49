/*
 * Drives NimbetSDK from the game's side against a fake host standing in for Android. Outgoing
 * calls are recorded by the host; answers are either canned texts returned from a call or messages
 * injected to the callback object by name. Results are seen through counters in callbacks,
 * payloads on the bus, the list port of the shop, and the log. The usual order is request, inject,
 * step frames, then assert, with more frames stepped than messages sent where several are queued.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/config/global_config.h"
#include "data/save/data_save_manager.h"
#include "data/save/player_records.h"
#include "data/sdk/ad_manager.h"
#include "data/sdk/game_track_event.h"
#include "data/sdk/nimbet_sdk.h"
#include "data/sdk/nimbet_sdk_callback.h"
#include "data/sdk/purchase_texts.h"
#include "data/sdk/quiet_tracker.h"
#include "data/sdk/sdk_ports.h"
#include "engine/host/fake_host.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/pub_sub_manager.h"
#include "framework/ui/page_test_world.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"

namespace {

using eng::host::Arg;
using eng::host::FakeHost;
using Orvane::GameGlobalEventConfig;
using Orvane::PubSubManager;

// Spelled out instead of taken from kObjectName, so a change to the name that the Java side sends
// to makes these tests fail.
constexpr char kCallBack[] = "NimbetSDKCallBack";

// Starts each test with a fake host in place and an initialised SDK, and offers two listeners: one
// for bus messages and one for the order lists, which do not travel on the bus.
class NimbetSDKTest : public eng::testing::AppFixture {
protected:
    // The host is installed before Init so that the channel talks to the fake. Clearing the calls
    // afterwards means a test sees just the calls it caused itself.
    void SetUp() override {
        AppFixture::SetUp();
        host_ = &FakeHost::Install();
        NimbetSDK::instance().Init();
        host_->ClearCalls();
    }

    // Every payload of the message, in delivery order.
    std::vector<std::any>& Listen(const char* msgId) {
        // Payloads are copied into heard_, and the reference returned keeps growing as messages
        // arrive. Listening to two messages in one test would mix both in the same vector. Take
        // references to its elements only after the last StepFrames, since growth can move them.
        PubSubManager::instance().Register(
            msgId, 77, Orvane::PayloadHandler([this](const std::any& p) { heard_.push_back(p); }, this, 1));
        return heard_;
    }

    // Stands in for the shop's reconciliation of the order lists.
    void ListenForOrders(std::function<void(const std::vector<UnAckOrderBean>&)> fn) {
        // A local implementation of the port that takes the parsed orders. It passes each list to
        // the test's function, so a test can count deliveries as well as look at their contents.
        struct Shop : Orvane::SDK::UnAckPurchases {
            explicit Shop(std::function<void(const std::vector<UnAckOrderBean>&)> fn) : fn(std::move(fn)) {}
            void OnUnAckPurchaseListReceived(const std::vector<UnAckOrderBean>& list) override { fn(list); }
            std::function<void(const std::vector<UnAckOrderBean>&)> fn;
        };
        Orvane::DataPorts::Install<Orvane::SDK::UnAckPurchases>(std::make_shared<Shop>(std::move(fn)));
    }

    // Not owned; points to the fake that SetUp installed.
    FakeHost* host_ = nullptr;
    std::vector<std::any> heard_;
};

TEST_F(NimbetSDKTest, EachCallReachesTheHostByItsJavaNameAndArguments) {
    auto& sdk = NimbetSDK::instance();
    // One row per operation: what to call, then the kind, name and arguments the host must record.
    // The kind is checked because a static and an instance method are reached by different host
    // calls.
    struct Case {
        std::function<void()> call;
        bool isStatic;
        std::string method;
        eng::host::Args args;
    };
    // Expected texts are wrapped in std::string because the channel passes strings of that type
    // and a bare literal is a char pointer. Names are compared exactly, which pins the odd ones
    // such as "SetLevelWin" beside "setLevelStart". Purchase and toPay both lead to "purchase".
    const std::vector<Case> cases = {
        {[&] { sdk.ShowInterstitial(); }, true, "showInterstitial", {}},
        {[&] { sdk.ShowBanner(nullptr, nullptr); }, true, "showBanner", {}},
        {[&] { sdk.HideBanner(); }, true, "hideBanner", {}},
        {[&] { sdk.Purchase("p1"); }, true, "purchase", {Arg{std::string("p1")}}},
        {[&] { sdk.Share(); }, true, "shareMessage", {}},
        {[&] { sdk.RequestReview(); }, false, "requestReview", {}},
        {[&] { sdk.Vibrate(30); }, true, "vibrate", {Arg{30}}},
        {[&] { sdk.Vibrate(1, 2, 3); }, true, "vibrate", {Arg{1}, Arg{2}, Arg{3}}},
        {[&] { sdk.VibrateCancel(); }, true, "vibrateCancel", {}},
        {[&] { sdk.TrackEvent1("e"); }, true, "trackEvent1", {Arg{std::string("e")}}},
        {[&] { sdk.TrackEvent2("e", "{}"); },
         true,
         "trackEvent2",
         {Arg{std::string("e")}, Arg{std::string("{}")}}},
        {[&] { sdk.SetSuperProperties("{}"); }, true, "setSuperProperties", {Arg{std::string("{}")}}},
        {[&] { sdk.UserEventAdd("{}"); }, true, "userEventAdd", {Arg{std::string("{}")}}},
        {[&] { sdk.UserEventUnSet("{}"); }, true, "userEventUnset", {Arg{std::string("{}")}}},
        {[&] { sdk.UserEventSetOnce("{}"); }, true, "userEventSetOnce", {Arg{std::string("{}")}}},
        {[&] { sdk.UserEventSet("{}"); }, true, "userEventSet", {Arg{std::string("{}")}}},
        {[&] { sdk.toPay("gem_1"); }, true, "purchase", {Arg{std::string("gem_1")}}},
        {[&] { sdk.toSubscribe("sub_1"); }, true, "subscribe", {Arg{std::string("sub_1")}}},
        {[&] { sdk.isSubscribeValid("sub_1"); }, true, "isSubscribeValid", {Arg{std::string("sub_1")}}},
        {[&] { sdk.SetSplashAdDisable(true); }, false, "setSplashAdDisable", {Arg{true}}},
        {[&] { sdk.SendAdjustEvent("tok"); }, true, "trackAdjustEvent", {Arg{std::string("tok")}}},
        {[&] { sdk.SendAdjustEvent("tok", "k", "v"); },
         true,
         "trackAdjustEvent",
         {Arg{std::string("tok")}, Arg{std::string("k")}, Arg{std::string("v")}}},
        {[&] { sdk.RequestUnAckOrderList(); }, true, "RequestUnAckOrderList", {}},
        {[&] { sdk.OrderAck("token-1"); }, true, "ackPurchase", {Arg{std::string("token-1")}}},
        {[&] { sdk.SetLevelWin(12); }, true, "SetLevelWin", {Arg{12}}},
        {[&] { sdk.SetLevelStart(12); }, false, "setLevelStart", {Arg{12}}},
        {[&] { sdk.SetLevelLose(12, 77); }, false, "setLevelLose", {Arg{12}, Arg{77}}},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the recorded call is always at index 0. The size is asserted
        // first because the lines after it index into the list, and the method name in the message
        // tells which row failed.
        host_->ClearCalls();
        c.call();
        ASSERT_EQ(host_->Calls().size(), 1u) << c.method;
        EXPECT_EQ(host_->Calls()[0].method, c.method);
        EXPECT_EQ(host_->Calls()[0].isStatic, c.isStatic) << c.method;
        EXPECT_EQ(host_->Calls()[0].args, c.args) << c.method;
    }
    host_->ClearCalls();
    sdk.LowVibrate(2);  // no Java method behind it
    EXPECT_TRUE(host_->Calls().empty());
}

TEST_F(NimbetSDKTest, VibrationFollowsThePlayersSwitch) {
    // Switched off after Init, so the setting has to be consulted when the call is made. The
    // channel itself forwards each vibration, which means the check sits in front of it.
    DataSaveManager::instance().GetData<PlayerSaveData>()->openVibrate = false;
    NimbetSDK::instance().Vibrate(30);
    NimbetSDK::instance().VibrateCancel();
    EXPECT_TRUE(host_->Calls().empty());
}

TEST_F(NimbetSDKTest, AnEmptyProductIdOrTokenNeverReachesTheHost) {
    // The channel would forward an empty text like any other, so the refusal has to come before
    // it. Three calls must leave three "refused" lines and nothing at the host.
    NimbetSDK::instance().toPay("");
    NimbetSDK::instance().toSubscribe("");
    NimbetSDK::instance().OrderAck("");
    EXPECT_TRUE(host_->Calls().empty());
    EXPECT_EQ(Log().Count("refused"), 3);
}

TEST_F(NimbetSDKTest, TheSubscriptionIsValidOnlyForTheExactAnswerOne) {
    host_->Answer("isSubscribeValid", "1");
    EXPECT_TRUE(NimbetSDK::instance().isSubscribeValid("s"));
    // "true" is the tempting wrong answer here, because flags in the callback messages do arrive
    // in that form; this call uses "1" instead.
    host_->Answer("isSubscribeValid", "true");
    EXPECT_FALSE(NimbetSDK::instance().isSubscribeValid("s"));
}

// reward answers: what the host sends, and how often success and failure ran
struct RewardCase {
    const char* name;
    std::vector<std::string> messages;
    int successes;
    int failures;
};

// Runs the one test body below for each listed sequence of answers, with the fixture's host and
// SDK set up anew each time.
class RewardPaths : public NimbetSDKTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardPaths, EachCallbackRunsAtMostOnce) {
    int successes = 0;
    int failures = 0;
    NimbetSDK::instance().ShowReward(
        "Ad_coins", [&] { ++successes; }, [&](const std::string&) { ++failures; });
    // The text goes along with each message, though among these only the failure message has a
    // parameter for it. Frames are stepped once per message and once more: the three messages of
    // "Finished" get four.
    for (const auto& message : GetParam().messages) host_->Inject(kCallBack, message, "no fill");
    StepFrames(static_cast<int>(GetParam().messages.size()) + 1);
    EXPECT_EQ(successes, GetParam().successes);
    EXPECT_EQ(failures, GetParam().failures);
}

// In "ClosedThenLateFinish" the close finds the success still armed, disarms it and runs the
// failure, so the finish that follows finds nothing: 0 and 1. In "Finished" the order is reversed
// and the close is ignored: 1 and 0. The row's name becomes part of the test's name, so it must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, RewardPaths,
    ::testing::Values(
        RewardCase{"Finished", {"onRewardVideoShow", "onRewardVideoFinish", "onRewardVideoClose"}, 1, 0},
        RewardCase{"FinishedTwice", {"onRewardVideoFinish", "onRewardVideoFinish"}, 1, 0},
        RewardCase{"ClosedEarly", {"onRewardVideoShow", "onRewardVideoClose"}, 0, 1},
        RewardCase{"ClosedThenLateFinish", {"onRewardVideoClose", "onRewardVideoFinish"}, 0, 1},
        RewardCase{"Failed", {"onRewardVideoShowFail"}, 0, 1},
        RewardCase{"FailedThenLateFinish", {"onRewardVideoShowFail", "onRewardVideoFinish"}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The SDK may answer a banner late: only the answer to the latest show may reach its
// caller, never one outlived by a hide or by a newer show.
TEST_F(NimbetSDKTest, ABannerAnswerOutlivedByAHideOrANewerShowIsDropped) {
    auto& sdk = NimbetSDK::instance();
    // What happens between the show and its answer, which answer then comes, and how often each
    // callback of the first show may run.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        const char* answer;
        int shown, failed;
    };
    // Declared outside the table because the last row's function refers to it, and reset for each
    // row so that it counts that row alone.
    int late = 0;
    // The first row is the control: with nothing in between, the answer does arrive. In the
    // channel a hide leaves the stored callbacks in place, so the two hide rows depend on a check
    // made outside it. Keep the newer-show row last, since the final check on late reads the value
    // that row leaves.
    const Case cases[] = {
        {"nothing", [] {}, "onBannerShow", 1, 0},
        {"a hide", [&] { sdk.HideBanner(); }, "onBannerShow", 0, 0},
        {"a hide, then a failure", [&] { sdk.HideBanner(); }, "onBannerShowFail", 0, 0},
        {"a newer show", [&] { sdk.ShowBanner([&late] { ++late; }, nullptr); }, "onBannerShow", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0, failed = 0;
        late = 0;
        sdk.ShowBanner([&shown] { ++shown; }, [&failed](const std::string&) { ++failed; });
        c.meanwhile();
        host_->Inject(kCallBack, c.answer, "no fill");
        StepFrames(2);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(failed, c.failed);
    }
    EXPECT_EQ(late, 1) << "the newer show takes the answer";
}

TEST_F(NimbetSDKTest, AFailedAdLeavesNothingArmedForTheNextRequest) {
    int first = 0;
    int second = 0;
    // No failure callback is given, which is the harder case: the success must be disarmed even
    // though there is nobody to tell about the failure. If it stayed armed, the second request's
    // finish could pay the first prize.
    NimbetSDK::instance().ShowReward("Ad_prop_1", [&] { ++first; });
    host_->Inject(kCallBack, "onRewardVideoShowFail", "no fill");
    StepFrames(2);
    NimbetSDK::instance().ShowReward("Ad_prop_2", [&] { ++second; });
    host_->Inject(kCallBack, "onRewardVideoFinish");
    StepFrames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Writes tracker calls as text into a list owned by the test, which must outlive the tracker.
// Since the test's callbacks can write to the same list, it also shows their order relative to the
// reports. Super properties are recorded without their contents, so tests do not depend on them.
class RecordingTracker final : public QuietTracker {
public:
    explicit RecordingTracker(std::vector<std::string>* calls) : calls_(calls) {}
    void CallEvent(const std::string& n) override { calls_->push_back("event " + n); }
    void CallEvent(const std::string& n, const TrackProperties& p) override {
        calls_->push_back("event " + n + " " + p.ToJson());
    }
    void SetSuperProperties(const TrackProperties&) override { calls_->push_back("super"); }
    void UserEventAdd(const TrackProperties& p) override { calls_->push_back("add " + p.ToJson()); }

private:
    std::vector<std::string>* calls_;
};

TEST_F(NimbetSDKTest, AnswersForAPageThatIsGoneAreDroppedButTheAdStillCounts) {
    std::vector<std::string> calls;
    GameTrackEvent::AddTracker(std::make_unique<RecordingTracker>(&calls));
    auto* page = eng::GameObject::Create("UIFreeCoinPage");
    int paid = 0;
    // The token ties the request to the page, and the page is destroyed before the answer is
    // injected. The reward must then be withheld, but the ad was watched, so its three tracker
    // calls still happen.
    NimbetSDK::instance().ShowReward(
        "Ad_coins", [&] { ++paid; }, nullptr, eng::CancellationToken::OnDestroy(*page));
    eng::Destroy(page);
    host_->Inject(kCallBack, "onRewardVideoFinish");
    StepFrames(3);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(calls.size(), 3u);  // super properties, AD_RV_completed, total_ad_num
    EXPECT_TRUE(Log().Contains("the page that asked is gone"));
}

TEST_F(NimbetSDKTest, ACompletedAdPaysFirstThenReportsTheCompletion) {
    std::vector<std::string> calls;
    GameTrackEvent::AddTracker(std::make_unique<RecordingTracker>(&calls));
    // The callback writes into the tracker's list, which makes the order visible: the payment at
    // index 0, then the super properties, the event and the counter. The JSON is compared as
    // printed, line breaks and four-space indent included, so a change of formatting fails here
    // too.
    NimbetSDK::instance().ShowReward("Ad_reborn", [&] { calls.push_back("paid"); });
    host_->Inject(kCallBack, "onRewardVideoFinish");
    StepFrames(2);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "paid");
    EXPECT_EQ(calls[1], "super");
    EXPECT_EQ(calls[2], "event AD_RV_completed {\n    \"button_id\": \"Ad_reborn\"\n}");
    EXPECT_EQ(calls[3], "add {\n    \"total_ad_num\": 1\n}");
}

TEST_F(NimbetSDKTest, TestModePaysAtOnceWithoutTheSdk) {
    Orvane::GlobalConfig::isGM() = true;
    // Init is repeated once the flag is set, and the calls are cleared again so that nothing it
    // sends is counted. No frame is stepped before the check, so the payment has to happen inside
    // ShowReward itself.
    NimbetSDK::instance().Init();
    host_->ClearCalls();
    int paid = 0;
    NimbetSDK::instance().ShowReward("Ad_coins", [&] { ++paid; });
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(host_->Calls().empty());
}

TEST_F(NimbetSDKTest, APurchaseIsAnsweredWith200AndTheRecordOr0AndTheError) {
    auto& heard = Listen(GameGlobalEventConfig::Pay_PayFinish);
    // The purchase time does not fit in 32 bits, so a narrowed field would show up in the
    // comparison below.
    const std::string text =
        R"({"orderId":"GPA.1","productId":"gem_1","purchaseTime":1700000000000,"quantity":2,"purchaseToken":"tk1"})";
    host_->Inject(kCallBack, "onPurchaseSuccess", text);
    host_->Inject(kCallBack, "onPurchaseFail", "user cancelled");
    StepFrames(4);
    ASSERT_EQ(heard.size(), 2u);
    // The payload is an EventCall whose data is itself a std::any holding the PayInfo, hence the
    // two casts. Each must name the exact stored type, otherwise any_cast throws. A failure
    // carries no data at all, which the last line checks.
    const auto& ok = std::any_cast<const EventCall&>(heard[0]);
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(ok.msg, text);
    const auto& info = std::any_cast<const PayInfo&>(ok.data);
    EXPECT_EQ(info.productId, "gem_1");
    EXPECT_EQ(info.purchaseTime, 1700000000000);
    EXPECT_EQ(info.quantity, 2);
    EXPECT_EQ(info.purchaseToken, "tk1");
    const auto& fail = std::any_cast<const EventCall&>(heard[1]);
    EXPECT_EQ(fail.code, 0);
    EXPECT_EQ(fail.msg, "user cancelled");
    EXPECT_FALSE(fail.data.has_value());
}

TEST_F(NimbetSDKTest, AnUnreadablePurchaseIsAFailureAndADuplicateIsPassedOnOnce) {
    auto& heard = Listen(GameGlobalEventConfig::Pay_PayFinish);
    const std::string text = R"({"productId":"gem_1","purchaseTime":1,"quantity":1,"purchaseToken":"tk9"})";
    // Three ways to be unreadable: no JSON, an object lacking the other purchase fields, and a
    // field of the wrong type. With the good text sent twice, five messages give four payloads: 0,
    // 0, 0 and one 200.
    for (const char* answer : {"not json", R"({"productId":"gem_1"})", R"({"productId":5})"})
        host_->Inject(kCallBack, "onPurchaseSuccess", answer);
    host_->Inject(kCallBack, "onPurchaseSuccess", text);
    host_->Inject(kCallBack, "onPurchaseSuccess", text);
    StepFrames(7);
    ASSERT_EQ(heard.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::any_cast<const EventCall&>(heard[i]).code, 0) << i;
    EXPECT_EQ(std::any_cast<const EventCall&>(heard[3]).code, 200);
    EXPECT_EQ(Log().Count("unreadable purchase"), 3);
    EXPECT_TRUE(Log().Contains("answered again"));
}

// The JSON error texts quote the offending value: a cut or mistyped purchase text put part
// of its token into the log and the shop's failure message.
TEST_F(NimbetSDKTest, AnUnreadablePurchaseIsLoggedWithoutItsToken) {
    auto& heard = Listen(GameGlobalEventConfig::Pay_PayFinish);
    // The marker word is placed where an error text might quote it: in a mistyped field, in the
    // product id, in a text cut off inside the string, and as a bare word without quotes. The
    // number used as a token has no marker and checks just that the purchase is refused.
    const char* answers[] = {
        R"({"productId":"","purchaseToken":"tk-secret-1"})",
        R"({"productId":"gem_1","quantity":"two","purchaseToken":"tk-secret-1"})",
        R"({"productId":"gem_1","quantity":"tk-secret-1","purchaseToken":"x"})",
        R"({"productId":"gem_1","quantity":1,"purchaseToken":7})",
        R"({"productId":"tk-secret-1","purchaseTime":"tk-secret-1"})",
        R"({"productId":"gem_1","quantity":1,"purchaseToken":"tk-secret-1)",
        R"({"productId":"gem_1","quantity":1,"purchaseToken":tk-secret-1})",
    };
    for (const char* answer : answers) host_->Inject(kCallBack, "onPurchaseSuccess", answer);
    StepFrames(9);
    EXPECT_EQ(Log().Count("unreadable purchase"), 7);
    EXPECT_FALSE(Log().Contains("secret"));
    ASSERT_EQ(heard.size(), 7u);
    // The log is not the only way out: the failure message goes to the shop as well, so each
    // payload is searched for the marker.
    for (const auto& h : heard) {
        const auto& call = std::any_cast<const EventCall&>(h);
        EXPECT_EQ(call.code, EventCall::kFail);
        EXPECT_EQ(call.msg.find("secret"), std::string::npos) << call.msg;
    }
}

TEST_F(NimbetSDKTest, UnreadableOrderAndOwnedListsAreLoggedWithoutTheirTokens) {
    ListenForOrders([](const std::vector<UnAckOrderBean>&) {});
    host_->Inject(kCallBack, "onUnAckPurchaseListFetched",
                  R"({"list":[{"purchase_token":"t1","w_product_name":"gem_1","quantity":"tk-secret-2"}]})");
    host_->Inject(kCallBack, "onUnAckPurchaseListFetched", R"({"list":[{"purchase_token":"tk-secret-2)");
    // The three records fail at different depths: the first has a bad quantity in its inner JSON,
    // the second an inner text that is no JSON, and the third an array where a string belongs.
    // With the one bad order above, that makes four "skipped" lines; the order text that is cut
    // off is logged as a whole list instead.
    host_->Answer("getPurchaseInfoList",
                  R"([{"originalJson":"{\"productId\":\"a\",\"quantity\":\"tk-secret-3\"}"},)"
                  R"({"originalJson":"tk-secret-3"}, {"originalJson": ["tk-secret-3"]}])");
    NimbetSDK::instance().RequestPurchaseList();
    StepFrames(3);
    EXPECT_EQ(Log().Count("skipped"), 4);
    EXPECT_TRUE(Log().Contains("unreadable order list"));
    EXPECT_FALSE(Log().Contains("secret"));
}

TEST(PurchaseTokens, AMaskedTokenShowsItsFirstAndLastFourCharactersOnly) {
    EXPECT_EQ(Orvane::SDK::MaskToken("abcdefghijklmnopqrstuvwxyz"), "abcd...wxyz");
    // Nine characters is the shortest token that shows anything: four at each end leave just the
    // "e" hidden. At eight the two ends would spell out the whole token.
    EXPECT_EQ(Orvane::SDK::MaskToken("abcdefghi"), "abcd...fghi");
    // too short to show eight characters of it: nothing shows
    EXPECT_EQ(Orvane::SDK::MaskToken("abcdefgh"), "...");
    EXPECT_EQ(Orvane::SDK::MaskToken(""), "...");
}

TEST_F(NimbetSDKTest, APurchaseAnsweredAgainWithTheSameTokenOrOrderIsPassedOnOnce) {
    struct Case {
        const char* first;
        const char* second;
    };
    // Either a shared token or a shared order id marks a repeat. Nothing is reset between the
    // rows, so each uses its own token and order id; a reused one could be taken for a repeat of
    // an earlier row.
    const std::vector<Case> cases = {
        // the same token, the order id present in one answer only
        {R"({"orderId":"GPA.7","productId":"gem_1","quantity":1,"purchaseToken":"tk7"})",
         R"({"productId":"gem_1","quantity":1,"purchaseToken":"tk7"})"},
        {R"({"productId":"gem_1","quantity":1,"purchaseToken":"tk8"})",
         R"({"orderId":"GPA.8","productId":"gem_1","quantity":1,"purchaseToken":"tk8"})"},
        // the same order id with a refreshed token
        {R"({"orderId":"GPA.9","productId":"gem_1","quantity":1,"purchaseToken":"tk9"})",
         R"({"orderId":"GPA.9","productId":"gem_1","quantity":1,"purchaseToken":"tk9b"})"},
    };
    auto& heard = Listen(GameGlobalEventConfig::Pay_PayFinish);
    for (const auto& c : cases) {
        // heard refers to the fixture's list, so clearing it starts the count for this row anew.
        heard.clear();
        host_->Inject(kCallBack, "onPurchaseSuccess", c.first);
        host_->Inject(kCallBack, "onPurchaseSuccess", c.second);
        StepFrames(4);
        ASSERT_EQ(heard.size(), 1u) << c.first;
        // The first answer is the one passed on, even when the second carries more, such as the
        // order id in the middle row.
        EXPECT_EQ(std::any_cast<const EventCall&>(heard[0]).msg, c.first);
    }
}

TEST_F(NimbetSDKTest, TheLoadingOverlayOpensForAPurchaseAndClosesOnEitherAnswer) {
    Orvane::testing::PageWorld pages;
    pages.Build();
    const int loading = Orvane::UIConfig::GetId(Orvane::UIConfig::UILoadingPage);
    // The page has to exist before toPay asks for it, as the overlay is opened through the real UI
    // manager.
    pages.WritePage(loading);
    NimbetSDK::instance().toPay("gem_1");
    auto& ui = Orvane::UIManager::instance();
    // Asserted and not just expected: if the overlay never opened, the check that it has closed
    // would pass without proving anything.
    ASSERT_TRUE(StepUntil([&] { return ui.IsShowView(loading); }, 30));
    host_->Inject(kCallBack, "onPurchaseFail", "x");
    EXPECT_TRUE(StepUntil([&] { return !ui.IsShowView(loading); }, 60));
}

TEST_F(NimbetSDKTest, TheProductListBecomesShopItemsInOrder) {
    auto& heard = Listen(GameGlobalEventConfig::Pay_ShopPayList);
    // The second product has a name only. It must still become an item, with an empty price, and
    // not be dropped as unreadable.
    host_->Answer("getProductList",
                  R"([{"product":"a","formattedPrice":"$0.99","priceAmountMicros":990000},{"product":"b"}])");
    NimbetSDK::instance().RequestShopPayList();
    StepFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    const auto& items = std::any_cast<const std::vector<ShopPayItem>&>(heard[0]);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].product, "a");
    EXPECT_EQ(items[0].formPrice, "$0.99");
    EXPECT_EQ(items[0].priceAmountMicros, 990000);
    EXPECT_EQ(items[1].product, "b");
    EXPECT_EQ(items[1].formPrice, "");
}

TEST_F(NimbetSDKTest, OwnedPurchasesWithoutReadableJsonAreSkipped) {
    auto& heard = Listen(GameGlobalEventConfig::Pay_ShopPurchase);
    // The second record has no originalJson and the third holds a text that is no JSON. Both read
    // as records and fail only at the inner parse, so they are logged as "skipped a record",
    // unlike the elements in the next test, which are no readable records to begin with.
    host_->Answer("getPurchaseInfoList",
                  R"([{"originalJson":"{\"productId\":\"sub_1\",\"purchaseToken\":\"t\"}"},{"product":"x"},)"
                  R"({"originalJson":"broken"}])");
    NimbetSDK::instance().RequestPurchaseList();
    StepFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    const auto& owned = std::any_cast<const std::vector<PayInfo>&>(heard[0]);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].productId, "sub_1");
    EXPECT_EQ(Log().Count("skipped a record"), 2);
}

TEST_F(NimbetSDKTest, AnUnreadableRecordInAStoreListIsSkippedAndTheOthersArePublished) {
    auto& owned = Listen(GameGlobalEventConfig::Pay_ShopPurchase);
    // The second element has a number where the text belongs and the third is a plain string, so
    // both fail in the first reading of the list. The good ones on either side must come through
    // in their order.
    host_->Answer("getPurchaseInfoList",
                  R"([{"originalJson":"{\"productId\":\"sub_1\",\"purchaseToken\":\"t1\"}"},{"originalJson":5},)"
                  R"("broken",{"originalJson":"{\"productId\":\"noads\",\"purchaseToken\":\"t2\"}"}])");
    NimbetSDK::instance().RequestPurchaseList();
    StepFrames(1);
    ASSERT_EQ(owned.size(), 1u);
    const auto& infos = std::any_cast<const std::vector<PayInfo>&>(owned[0]);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].productId, "sub_1");
    EXPECT_EQ(infos[1].productId, "noads");
    EXPECT_EQ(Log().Count("unreadable record"), 2);
}

TEST_F(NimbetSDKTest, TheOrderListReachesTheShopOnceEvenWhenEmpty) {
    std::vector<std::size_t> lists;
    ListenForOrders([&](const std::vector<UnAckOrderBean>& list) { lists.push_back(list.size()); });
    host_->Inject(kCallBack, "onUnAckPurchaseListFetched",
                  R"({"list":[{"purchase_token":"t","w_product_name":"gem_1","quantity":1}]})");
    // An empty list is still an answer and reaches the shop as size 0. The object after it has no
    // list at all and must not be delivered, so three messages give two entries: 1 and 0.
    host_->Inject(kCallBack, "onUnAckPurchaseListFetched", R"({"list":[]})");
    host_->Inject(kCallBack, "onUnAckPurchaseListFetched", R"({"other":1})");
    StepFrames(4);
    EXPECT_EQ(lists, (std::vector<std::size_t>{1, 0}));
}

TEST_F(NimbetSDKTest, AnUnreadableOrderInTheListIsSkippedAndTheOthersReachTheShop) {
    std::vector<std::vector<std::string>> lists;
    ListenForOrders([&](const std::vector<UnAckOrderBean>& list) {
        std::vector<std::string> tokens;
        for (const auto& order : list) tokens.push_back(order.purchase_token);
        lists.push_back(tokens);
    });
    // The second order has a word as its quantity and the third element is no object, which leaves
    // t1 and t3. The message after it has a text where the list belongs; it adds neither a
    // delivery nor a "skipped" line.
    host_->Inject(kCallBack, "onUnAckPurchaseListFetched",
                  R"({"list":[{"purchase_token":"t1","w_product_name":"gem_1","quantity":1},)"
                  R"({"purchase_token":"t2","w_product_name":"gem_2","quantity":"one"},)"
                  R"("broken",)"
                  R"({"purchase_token":"t3","w_product_name":"gem_3","quantity":2}]})");
    host_->Inject(kCallBack, "onUnAckPurchaseListFetched", R"({"list":"none"})");
    StepFrames(3);
    EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{{"t1", "t3"}}));
    EXPECT_EQ(Log().Count("skipped an unreadable order"), 2);
}

TEST_F(NimbetSDKTest, TheShareResultCarriesItsFlagAsJson) {
    std::vector<std::string> results;
    NimbetSDK::instance().Share([&] { results.push_back("ok"); }, [&] { results.push_back("fail"); });
    // Two answers are sent for a single Share, which works because the channel keeps the share
    // callback after the first. The flag alone decides which side runs.
    host_->Inject(kCallBack, "onShareCallBack", R"({"isSuccess":true,"errorMsg":""})");
    host_->Inject(kCallBack, "onShareCallBack", R"({"isSuccess":false,"errorMsg":"no app"})");
    StepFrames(3);
    EXPECT_EQ(results, (std::vector<std::string>{"ok", "fail"}));
}

TEST_F(NimbetSDKTest, AChannelOpenedAgainAnswersOnceAndTheOldOneIsNeverCalled) {
    // The second Init replaces the channel made in SetUp while the callback object keeps its name.
    // A count of 1 shows that the answer was neither lost with the old channel nor delivered
    // twice.
    NimbetSDK::instance().Init();  // the first channel is gone now
    int shared = 0;
    NimbetSDK::instance().Share([&] { ++shared; });
    host_->Inject(kCallBack, "onShareCallBack", R"({"isSuccess":true,"errorMsg":""})");
    // Nothing asked for a reward here, so this answer must find nothing to run.
    host_->Inject(kCallBack, "onRewardVideoFinish");
    StepFrames(3);
    EXPECT_EQ(shared, 1);
}

TEST_F(NimbetSDKTest, TheAdManagerAsBuiltRunsNoCallback) {
    int ran = 0;
    AdManager::instance().SetCheat(true);
    // With cheating on, neither the success nor the failure may run; both add to the same counter,
    // so 0 rules out either.
    AdManager::instance().ShowRewardAd([&] { ++ran; }, [&](const std::string&) { ++ran; });
    EXPECT_EQ(ran, 0);
    ADPlayerDouyin player;
    // The player must accept null callbacks. The call after it runs its success at once, with no
    // frame stepped, which brings the count to 1.
    player.ShowRewardAD(nullptr, nullptr);
    player.ShowRewardAD([&] { ++ran; }, nullptr);
    EXPECT_EQ(ran, 1);
}

}  // namespace
