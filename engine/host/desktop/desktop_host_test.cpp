/*
 * Drives the desktop host through the method names a game would call and compares what comes back,
 * both the direct return strings and the messages sent later. A test usually starts a host with
 * chosen options, makes its calls and then advances simulated time, since later answers are handed
 * out one per frame. They reach a scene object whose component writes them into the fixture's list
 * as plain text. The fixture also holds the path of the store file, so starting a second host on
 * the same path plays a new run of the game with the old orders still on disk.
 */
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/host/desktop/desktop_host.h"
#include "engine/host/host.h"
#include "engine/json/json.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"

namespace eng::host {
namespace {

// Points at the running test's list. The component is created by type and has no constructor
// argument to carry the list, so it goes through this global; the answer methods use it unchecked,
// and a message may therefore arrive only between SetUp and TearDown.
std::vector<std::string>* g_heard = nullptr;

// Stands where the game's SDK callback object stands and notes what reaches it.
class Answers : public Component {
public:
// Writes one method per SDK answer. An empty argument leaves the bare name, "onRewardVideoShow";
// otherwise the name, one space and the argument. A method name has no space in it, so tests cut
// the payload out after the first space.
#define ANSWER(name) \
    void name(const std::string& arg) { g_heard->push_back(arg.empty() ? #name : std::string(#name) + " " + arg); }
    ANSWER(onRewardVideoShow)
    ANSWER(onRewardVideoFinish)
    ANSWER(onRewardVideoClose)
    ANSWER(onRewardVideoShowFail)
    ANSWER(onInterstitialShow)
    ANSWER(onInterstitialClose)
    ANSWER(onPurchaseSuccess)
    ANSWER(onPurchaseFail)
    ANSWER(onUnAckPurchaseListFetched)
    ANSWER(onShareCallBack)
#undef ANSWER
};

// Gives each test a scene object that listens for the SDK's answers and a store file of its own,
// which lasts across the hosts started within that test.
class DesktopHostTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Set before the listening object exists, so no answer can find a null list.
        g_heard = &heard_;
        ComponentRegistry::Register<Answers>("Answers");
// The registered text is the name a message is looked up by, so it has to be spelled exactly like
// the method the host sends to.
#define REGISTER(name) ComponentRegistry::RegisterMethod<Answers>(#name, &Answers::name)
        REGISTER(onRewardVideoShow);
        REGISTER(onRewardVideoFinish);
        REGISTER(onRewardVideoClose);
        REGISTER(onRewardVideoShowFail);
        REGISTER(onInterstitialShow);
        REGISTER(onInterstitialClose);
        REGISTER(onPurchaseSuccess);
        REGISTER(onPurchaseFail);
        REGISTER(onUnAckPurchaseListFetched);
        REGISTER(onShareCallBack);
#undef REGISTER
        // Must equal the default callbackObject of the options. Under another name the messages
        // would find no target and be dropped with a warning, leaving the list empty.
        GameObject::Create("NimbetSDKCallBack")->AddComponent<Answers>();
        // The process id keeps test processes that run side by side from sharing orders.
        storePath_ = std::filesystem::temp_directory_path() /
                     ("desktop_host_test_" + std::to_string(::getpid()) + ".db");
        // A file left by a run that died under the same process id would show up as open orders.
        std::filesystem::remove(storePath_);
    }
    void TearDown() override {
        // The base goes first, while the list is still set, so a message handed out during its
        // teardown would still have somewhere to go.
        AppFixture::TearDown();
        g_heard = nullptr;
        // The suffixes are the ones SQLite gives the write-ahead log and shared-memory files
        // beside a database. Removing a file that is not there does nothing.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath_.string() + suffix);
    }

    // Begins a run: whatever store path the caller set is replaced by the fixture's. The new host
    // is built before Install destroys the previous one, so both exist for a moment on the same
    // file. The returned reference ends with the next Start.
    Host& Start(DesktopHostOptions options = {}) {
        options.storePath = storePath_;
        Install(MakeDesktopHost(std::move(options)));
        return Current();
    }
    // Enough time for every wait, and a frame per message.
    void Settle() { AdvanceTime(3.0f); }

    std::vector<std::string> heard_;
    std::filesystem::path storePath_;
};

// All three outcomes run on one fixture, so the list is cleared per case. The default
// advertisement of 1.5 s fits well within the 3 s that Settle lets pass.
TEST_F(DesktopHostTest, RewardedAdsEndAsTheSettingSays) {
    struct Case {
        DesktopHostOptions::Ads ads;
        std::vector<std::string> heard;
    };
    // Closing early differs from success by the missing Finish alone, which is the message that
    // stands for the reward; a failed show sends neither Show nor Close.
    const std::vector<Case> cases = {
        {DesktopHostOptions::Ads::Succeed, {"onRewardVideoShow", "onRewardVideoFinish", "onRewardVideoClose"}},
        {DesktopHostOptions::Ads::CloseEarly, {"onRewardVideoShow", "onRewardVideoClose"}},
        {DesktopHostOptions::Ads::Fail, {"onRewardVideoShowFail no ad to show (desktop setting)"}},
    };
    for (const auto& c : cases) {
        heard_.clear();
        DesktopHostOptions o;
        o.ads = c.ads;
        Host& host = Start(o);
        EXPECT_EQ(host.CallStatic("showReward", {}), "");
        // The game may not be ready for an answer while it is still inside its own call, so
        // nothing may arrive before a later frame.
        EXPECT_TRUE(heard_.empty()) << "answered inside the call";
        Settle();
        EXPECT_EQ(heard_, c.heard);
    }
}

// Checks the list twice around the end of a 1 s advertisement: at 0.5 s only Show has come, and at
// 1.5 s Finish and Close have followed, in that order.
TEST_F(DesktopHostTest, TheRewardComesOnlyAfterTheAdHasPlayed) {
    DesktopHostOptions o;
    o.adSeconds = 1.0f;
    Start(o).CallStatic("showReward", {});
    AdvanceTime(0.5f);
    EXPECT_EQ(heard_, std::vector<std::string>{"onRewardVideoShow"});
    AdvanceTime(1.0f);
    EXPECT_EQ(heard_, (std::vector<std::string>{"onRewardVideoShow", "onRewardVideoFinish", "onRewardVideoClose"}));
}

// Follows one order through three runs on the same store file: bought in the first, listed and
// acknowledged in the second, gone in the third. The token from the purchase answer ties the runs
// together.
TEST_F(DesktopHostTest, APurchaseStaysUnacknowledgedAcrossRunsUntilAcknowledged) {
    // The text is wrapped in std::string because Arg can also hold a bool, and older standard
    // libraries turn a bare literal into that.
    Start().CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
    Settle();
    ASSERT_EQ(heard_.size(), 1u);
    // rfind with position 0 looks at the start of the text only, so this is a prefix test.
    ASSERT_EQ(heard_[0].rfind("onPurchaseSuccess ", 0), 0u);
    json::Json record;
    ASSERT_TRUE(json::Parse(heard_[0].substr(std::string("onPurchaseSuccess ").size()), record));
    EXPECT_EQ(record["productId"], "nail3d_pack_1001");
    EXPECT_EQ(record["quantity"], 1);
    EXPECT_TRUE(record["purchaseTime"].is_number_integer());
    const std::string token = record["purchaseToken"];
    EXPECT_FALSE(token.empty());
    EXPECT_FALSE(record["orderId"].get<std::string>().empty());

    // a new run: the order is still open
    heard_.clear();
    // Replaces the host without acknowledging, so the order can only come from the file.
    Start().CallStatic("RequestUnAckOrderList", {});
    Settle();
    ASSERT_EQ(heard_.size(), 1u);
    json::Json list;
    ASSERT_TRUE(json::Parse(heard_[0].substr(std::string("onUnAckPurchaseListFetched ").size()), list));
    ASSERT_EQ(list["list"].size(), 1u);
    // The list names its members differently from the purchase record: purchase_token and
    // w_product_name here, purchaseToken and productId there. A reader of one form cannot be used
    // for the other.
    EXPECT_EQ(list["list"][0]["purchase_token"], token);
    EXPECT_EQ(list["list"][0]["w_product_name"], "nail3d_pack_1001");
    EXPECT_EQ(list["list"][0]["quantity"], 1);
    // No time passes between this call and the next Start. With the default ackSeconds of 0 the
    // acknowledgement has to be in the store by the time the host is replaced.
    Current().CallStatic("ackPurchase", {Arg{token}});

    heard_.clear();
    Start().CallStatic("RequestUnAckOrderList", {});
    Settle();
    // With nothing open the host still answers, with an empty list, so a game waiting for the
    // answer is not left hanging.
    EXPECT_EQ(heard_, std::vector<std::string>{R"(onUnAckPurchaseListFetched {"list":[]})"});
}

// On a first run the data folder does not exist yet: the store was opened before it was
// made, and the orders lived in memory only.
TEST_F(DesktopHostTest, AFirstRunKeepsItsOrdersInTheDataFolderItMakes) {
    // Two folder levels are missing here, so making just the last one would not be enough.
    const std::filesystem::path folder = storePath_.string() + "_data";
    // Changed before Start, which copies the path into the options.
    storePath_ = folder / "first" / "sdk_store.db";
    Start().CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
    Settle();
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(storePath_));
    heard_.clear();
    Start().CallStatic("RequestUnAckOrderList", {});
    Settle();
    ASSERT_EQ(heard_.size(), 1u);
    // The second host has only the file to read from, so finding the product proves that the order
    // was written there and not kept in memory.
    EXPECT_NE(heard_[0].find("nail3d_pack_1001"), std::string::npos);
    EXPECT_FALSE(Log().Contains("cannot open"));
    // Drops the desktop host first, so that its store is no longer in use when the folder is
    // deleted. TearDown removes the store's files but not the folders above them.
    Install(MakeUnavailable());
    std::filesystem::remove_all(folder);
}

TEST_F(DesktopHostTest, AStoreThatCannotOpenIsReported) {
    // A plain file in the place of a parent folder makes the store path impossible to create,
    // whatever rights the test runs with.
    const std::filesystem::path blocker = storePath_.string() + "_file";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    storePath_ = blocker / "sdk_store.db";
    Start();
    EXPECT_TRUE(Log().Contains("desktop sdk: cannot open " + storePath_.string()));
    std::filesystem::remove(blocker);
}

// Both purchases are made before any time passes, so they are under way together and for the same
// product. Each must still get its own answer, order id and token; with a shared token,
// acknowledging one would close the other.
TEST_F(DesktopHostTest, TwoPurchasesGetTheirOwnOrderAndToken) {
    Host& host = Start();
    host.CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
    host.CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
    Settle();
    ASSERT_EQ(heard_.size(), 2u);
    json::Json a, b;
    ASSERT_TRUE(json::Parse(heard_[0].substr(heard_[0].find(' ') + 1), a));
    ASSERT_TRUE(json::Parse(heard_[1].substr(heard_[1].find(' ') + 1), b));
    EXPECT_NE(a["orderId"], b["orderId"]);
    EXPECT_NE(a["purchaseToken"], b["purchaseToken"]);
}

// Covers the two ways to fail, with the reason in the payload. The second host has the default
// setting, so there the product name alone causes the failure, this time by way of subscribe.
TEST_F(DesktopHostTest, PurchasesFailWhenTheSettingSaysOrTheProductIsUnknown) {
    DesktopHostOptions failing;
    failing.purchases = DesktopHostOptions::Purchases::Fail;
    Start(failing).CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
    Settle();
    EXPECT_EQ(heard_, std::vector<std::string>{"onPurchaseFail purchase declined (desktop setting)"});
    heard_.clear();
    Start().CallStatic("subscribe", {Arg{std::string("no_such_product")}});
    Settle();
    EXPECT_EQ(heard_, std::vector<std::string>{"onPurchaseFail unknown product no_such_product"});
}

// Checks only how the variable is read. No purchase is made, so the "kill" row can be tested
// without ending the test process. "late-ack" is the one word that also changes ackSeconds, to 30,
// and the unknown word "sometimes" falls back to Succeed with a warning.
TEST_F(DesktopHostTest, TheSettingsSayHowThePurchaseSheetEnds) {
    using P = DesktopHostOptions::Purchases;
    const struct {
        const char* setting;
        P purchases;
        float ackSeconds;
    } cases[] = {{"succeed", P::Succeed, 0}, {"fail", P::Fail, 0}, {"cancel", P::Cancel, 0},
                 {"late-ack", P::LateAck, 30}, {"kill", P::Kill, 0}, {"sometimes", P::Succeed, 0}};
    for (const auto& c : cases) {
        ::setenv("GAME_SDK_PURCHASES", c.setting, 1);
        // The variable is read at this call, so each round sees the value just set.
        const DesktopHostOptions o = DesktopHostOptions::FromEnvironment();
        EXPECT_EQ(o.purchases, c.purchases) << c.setting;
        EXPECT_EQ(o.ackSeconds, c.ackSeconds) << c.setting;
    }
    ::unsetenv("GAME_SDK_PURCHASES");
    EXPECT_TRUE(Log().Contains("GAME_SDK_PURCHASES is succeed, fail, cancel, late-ack or kill; not sometimes"));
}

// The failure message alone would not show whether an order was stored, so a second run on the
// same file asks for the open orders and must get none.
TEST_F(DesktopHostTest, ACanceledSheetChargesNothing) {
    DesktopHostOptions canceling;
    canceling.purchases = DesktopHostOptions::Purchases::Cancel;
    Start(canceling).CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
    Settle();
    EXPECT_EQ(heard_, std::vector<std::string>{"onPurchaseFail purchase canceled by the player (desktop setting)"});
    heard_.clear();
    Start().CallStatic("RequestUnAckOrderList", {});
    Settle();
    EXPECT_EQ(heard_, std::vector<std::string>{R"(onUnAckPurchaseListFetched {"list":[]})"});
}

// A late acknowledgement leaves the order listed until it takes effect, and one sent by a
// run that ends first is lost, as a request in flight from a dying phone is.
TEST_F(DesktopHostTest, ALateAcknowledgementTakesEffectOnlyIfTheRunLastsThatLong) {
    DesktopHostOptions late;
    // Longer than the 3 s of one Settle, so a single query falls inside the wait.
    late.ackSeconds = 5;
    std::vector<std::string> events;
    // The options are copied into each Start, and the copies append to this one list, so it covers
    // both runs.
    late.onStoreEvent = [&](std::string_view e) { events.emplace_back(e); };
    // Gives an empty token when the answer does not parse or has no token.
    auto tokenOf = [](const std::string& answer) {
        json::Json record;
        return json::Parse(answer.substr(answer.find(' ') + 1), record) ? record.value("purchaseToken", "") : "";
    };
    // Asks for the open orders and costs 3 s of simulated time, which counts towards a pending
    // acknowledgement. It is false for an empty list as well as for no answer at all; the event
    // list at the end tells the two apart.
    auto listed = [&] {
        heard_.clear();
        Current().CallStatic("RequestUnAckOrderList", {});
        Settle();
        return heard_.size() == 1 && heard_[0].find("purchase_token") != std::string::npos;
    };
    Start(late).CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
    Settle();
    ASSERT_EQ(heard_.size(), 1u);
    const std::string token = tokenOf(heard_[0]);
    Current().CallStatic("ackPurchase", {Arg{token}});
    // 3 of the 5 seconds have passed by the time this is judged, so the order is still open.
    EXPECT_TRUE(listed());
    Start(late);  // the run ended before the acknowledgement took effect
    EXPECT_TRUE(listed());
    Current().CallStatic("ackPurchase", {Arg{token}});
    // 6 s is past the 5 s wait, and this time the same host lives through it.
    AdvanceTime(6.0f);
    EXPECT_FALSE(listed());
    // Purchase: sheet, answer. First acknowledgement: ack, then the answer to a query. Second run:
    // a query's answer, ack, and the last query's answer. The first "ack" is there although it
    // never took effect, so the event marks the call's arrival and not its effect.
    EXPECT_EQ(events, (std::vector<std::string>{"sheet", "answer", "ack", "answer", "answer", "ack", "answer"}));
}

// A quantity of 0 is written as 0; only an unset one leaves the member out. A game has to tell
// these apart, so both are among the cases.
TEST_F(DesktopHostTest, ARecordCarriesTheQuantityAndTimeUnitOfTheSetting) {
    const struct {
        std::optional<int> quantity;
        bool seconds;
    } cases[] = {{std::nullopt, false}, {0, false}, {3, true}, {1, true}};
    for (const auto& c : cases) {
        DesktopHostOptions options;
        options.quantity = c.quantity;
        options.timesInSeconds = c.seconds;
        heard_.clear();
        Start(options).CallStatic("purchase", {Arg{std::string("nail3d_pack_1001")}});
        Settle();
        ASSERT_EQ(heard_.size(), 1u);
        json::Json record;
        ASSERT_TRUE(json::Parse(heard_[0].substr(heard_[0].find(' ') + 1), record));
        EXPECT_EQ(record.contains("quantity"), c.quantity.has_value());
        if (c.quantity) {
            EXPECT_EQ(record["quantity"], *c.quantity);
        }
        const std::int64_t time = record["purchaseTime"];
        // Ten billion separates the units: present-day times have 10 digits in seconds, about 1.7
        // billion, and 13 in milliseconds.
        EXPECT_EQ(time < 10000000000, c.seconds) << time;
    }
}

TEST_F(DesktopHostTest, AKeptProductIsOwnedOnceBought) {
    const std::filesystem::path catalogue = storePath_.string() + "_catalogue.json";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the host reads it.
    std::ofstream(catalogue) << R"({"products":[{"product":"kept_pack","formattedPrice":"$9.99","kept":true},
      {"product":"star_pack","formattedPrice":"$0.99"}]})";
    DesktopHostOptions options;
    options.catalogue = catalogue;
    Host& host = Start(options);
    host.CallStatic("purchase", {Arg{std::string("kept_pack")}});
    host.CallStatic("purchase", {Arg{std::string("star_pack")}});
    Settle();
    json::Json owned;
    // Asks a fresh host, so ownership has to come from the store file and not from the memory of
    // the run that bought the products. The list is the return value itself, so no time needs to
    // pass.
    ASSERT_TRUE(json::Parse(Start(options).CallStatic("getPurchaseInfoList", {}), owned));
    // Both packs were bought, but only the one marked "kept" counts as owned.
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_NE(owned[0]["originalJson"].get<std::string>().find("kept_pack"), std::string::npos);
    std::filesystem::remove(catalogue);
}

// The same query gives "0" before the purchase and "1" after it, and the product then shows up
// among the owned ones.
TEST_F(DesktopHostTest, ABoughtSubscriptionIsOwnedAndListedWithItsRecord) {
    Host& host = Start();
    EXPECT_EQ(host.CallStatic("isSubscribeValid", {Arg{std::string("nail3d_pack_4002")}}), "0");
    host.CallStatic("subscribe", {Arg{std::string("nail3d_pack_4002")}});
    Settle();
    EXPECT_EQ(host.CallStatic("isSubscribeValid", {Arg{std::string("nail3d_pack_4002")}}), "1");
    json::Json owned;
    ASSERT_TRUE(json::Parse(host.CallStatic("getPurchaseInfoList", {}), owned));
    ASSERT_EQ(owned.size(), 1u);
    json::Json record;
    // originalJson is a text that itself holds JSON, so it takes a second parse to reach the
    // record.
    ASSERT_TRUE(json::Parse(owned[0]["originalJson"].get<std::string>(), record));
    EXPECT_EQ(record["productId"], "nail3d_pack_4002");
}

// No catalogue is set in the options, so the values come from the host's default one, and its
// first entry has to stay as written here. The price appears twice: $1.99 as text, and in
// millionths, 1.99 x 1000000 = 1990000.
TEST_F(DesktopHostTest, ProductsComeFromTheCatalogueInItsForm) {
    json::Json list;
    ASSERT_TRUE(json::Parse(Start().CallStatic("getProductList", {}), list));
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0]["product"], "nail3d_pack_1001");
    EXPECT_EQ(list[0]["formattedPrice"], "$1.99");
    EXPECT_EQ(list[0]["priceAmountMicros"], 1990000);
}

TEST_F(DesktopHostTest, CallsWithoutAnAnswerAreLoggedOnOneLineEach) {
    Host& host = Start();
    host.CallStatic("trackEvent2", {Arg{std::string("Level_start")}, Arg{std::string(R"({"level_id":3})")}});
    host.CallStatic("vibrate", {Arg{30}});
    host.Call("requestReview", {});
    host.CallStatic("trackAdjustEvent", {Arg{std::string("abc123")}, Arg{std::string("level_win")}, Arg{std::string("3")}});
    // Texts are put in quotes but quotes inside them are left as they are, hence the unescaped
    // JSON in the expected line.
    EXPECT_TRUE(Log().Contains(R"(desktop sdk: trackEvent2("Level_start", "{"level_id":3}"))"));
    EXPECT_TRUE(Log().Contains("desktop sdk: vibrate(30)"));
    EXPECT_TRUE(Log().Contains("desktop sdk: requestReview()"));
    EXPECT_TRUE(Log().Contains(R"(desktop sdk: trackAdjustEvent("abc123", "level_win", "3"))"));
    // Unlike the calls above, this one is answered by a message, which reports success.
    host.CallStatic("shareMessage", {});
    Settle();
    EXPECT_EQ(heard_, std::vector<std::string>{R"(onShareCallBack {"isSuccess":true,"errorMsg":""})"});
}

TEST_F(DesktopHostTest, AMethodCalledTheWrongWayIsRefusedAsOnThePhone) {
    Host& host = Start();
    // The method exists, but on the activity object: Call reaches it in the test above. CallStatic
    // must not, or a game that would fail on the phone would pass here.
    EXPECT_EQ(host.CallStatic("requestReview", {}), "");
    // Right name, wrong argument type: a number where the product's text belongs.
    EXPECT_EQ(host.CallStatic("isSubscribeValid", {Arg{4}}), "");
    EXPECT_TRUE(Log().Contains("desktop sdk: no static method requestReview()"));
    EXPECT_TRUE(Log().Contains("desktop sdk: no static method isSubscribeValid(4)"));
    // an acknowledgement called the wrong way must not log its token
    EXPECT_EQ(host.CallStatic("ackPurchase", {Arg{1}, Arg{std::string("tk-secret-4")}}), "");
    // The number is shown as it is, while the 11 letters and signs of "tk-secret-4" are only
    // counted.
    EXPECT_TRUE(Log().Contains("desktop sdk: no static method ackPurchase(1, text of 11 characters)"));
    EXPECT_FALSE(Log().Contains("secret"));
}

}  // namespace
}  // namespace eng::host
