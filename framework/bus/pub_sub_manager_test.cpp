#include "framework/bus/pub_sub_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/game_global_event_config.h"

namespace Orvane {
namespace {

class BusTest : public eng::testing::AppFixture {
protected:
    PubSubManager& Bus() { return PubSubManager::instance(); }
    // one frame, in which the bus's runner makes its delivery pass
    void Pass() { StepFrames(1); }
};

// An owner whose handlers note who was called, with what.
struct Listener {
    Listener(std::string name, std::vector<std::string>* calls) : name_(std::move(name)), calls_(calls) {}
    void OnPayload(const std::any& payload) {
        calls_->push_back(name_ + (payload.has_value() ? ":p" : ":-"));
        last_ = payload;
    }
    void OnPayloadOther(const std::any&) { calls_->push_back(name_ + ":other"); }
    void OnPlain() { calls_->push_back(name_ + ":n"); }
    PayloadHandler Payload() { return {this, &Listener::OnPayload}; }
    PlainHandler Plain() { return {this, &Listener::OnPlain}; }

    std::string name_;
    std::vector<std::string>* calls_;
    std::any last_;
    int id_ = eng::NextObjectId();
};

TEST_F(BusTest, PublishOnlyQueuesAndThePassReachesSubscribersAddedBeforeIt) {
    std::vector<std::string> calls;
    Listener a("a", &calls);
    Bus().Publish("ping", 5);
    Bus().Register("ping", a.id_, a.Payload());
    EXPECT_TRUE(calls.empty());
    Pass();
    ASSERT_EQ(calls, (std::vector<std::string>{"a:p"}));
    EXPECT_EQ(std::any_cast<int>(a.last_), 5);
    Pass();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BusTest, SubscriberRemovedBeforeThePassIsNotCalled) {
    std::vector<std::string> calls;
    Listener a("a", &calls);
    Bus().Register("ping", a.id_, a.Plain());
    Bus().Publish("ping");
    Bus().unRegister(a.id_);
    Pass();
    EXPECT_TRUE(calls.empty());
}

TEST_F(BusTest, NewestSubscriberIsCalledFirst) {
    std::vector<std::string> calls;
    Listener a("a", &calls), b("b", &calls), c("c", &calls);
    Bus().Register("ping", a.id_, a.Plain());
    Bus().Register("ping", b.id_, b.Payload());
    Bus().Register("ping", c.id_, c.Plain());
    Bus().Publish("ping");
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"c:n", "b:-", "a:n"}));
}

TEST_F(BusTest, MessagesPublishedDuringThePassGoOutInTheSamePassBehindTheQueue) {
    std::vector<std::string> order;
    int owner = eng::NextObjectId();
    Bus().Register("first", owner,
                   PlainHandler(
                       [&] {
                           order.push_back("first");
                           Bus().Publish("third");
                       },
                       &owner, 1));
    Bus().Register("second", owner, PlainHandler([&] { order.push_back("second"); }, &owner, 2));
    Bus().Register("third", owner, PlainHandler([&] { order.push_back("third"); }, &owner, 3));
    Bus().Publish("first");
    Bus().Publish("second");
    Pass();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(Bus().QueuedCount(), 0);
}

TEST_F(BusTest, OneOwnerHoldsAtMostOneHandlerOfEachKindPerId) {
    struct Case {
        const char* name;
        bool firstPayload;
        bool secondPayload;
        bool secondOtherFunction;
        std::vector<std::string> expected;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"payload then plain: both, plain newer", true, false, false, {"a:n", "a:p"}, false},
        {"plain then payload: both, payload newer", false, true, false, {"a:p", "a:n"}, false},
        {"two payload handlers: second refused", true, true, true, {"a:p"}, true},
        {"same payload handler twice: refused", true, true, false, {"a:p"}, true},
        {"two plain handlers: refused", false, false, false, {"a:n"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        std::vector<std::string> calls;
        Listener a("a", &calls);
        auto add = [&](bool payload, bool other) {
            if (payload) {
                Bus().Register("ping", a.id_,
                               other ? PayloadHandler(&a, &Listener::OnPayloadOther) : a.Payload());
            } else {
                Bus().Register("ping", a.id_, a.Plain());
            }
        };
        add(c.firstPayload, false);
        add(c.secondPayload, c.secondOtherFunction);
        Bus().Publish("ping", 1);
        Pass();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(log.Count("相同订阅=====ping"), c.refused ? 1 : 0);
        Bus().unRegister(a.id_);
    }
}

TEST_F(BusTest, TheSameHandlerOnTwoOwnersIsTwoSubscriptions) {
    std::vector<std::string> calls;
    Listener a("a", &calls);
    int otherOwner = eng::NextObjectId();
    Bus().Register("ping", a.id_, a.Plain());
    Bus().Register("ping", otherOwner, a.Plain());
    Bus().Publish("ping");
    Pass();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(BusTest, HandlerKindDecidesWhetherThePayloadIsPassed) {
    std::vector<std::string> calls;
    Listener plain("plain", &calls), payload("payload", &calls);
    Bus().Register("with", plain.id_, plain.Plain());
    Bus().Register("without", payload.id_, payload.Payload());
    Bus().Publish("with", std::string("text"));
    Bus().Publish("without");
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain:n", "payload:-"}));
}

TEST_F(BusTest, RemovalByIdAndOwnerTakesBothKindsAndLeavesOtherIds) {
    std::vector<std::string> calls;
    Listener a("a", &calls);
    Bus().Register("one", a.id_, a.Plain());
    Bus().Register("one", a.id_, a.Payload());
    Bus().Register("two", a.id_, a.Plain());
    Bus().unRegister("one", a.id_);
    Bus().unRegister(eng::NextObjectId());  // never subscribed: nothing happens
    Bus().Publish("one");
    Bus().Publish("two");
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:n"}));
    Bus().unRegister(a.id_);
    Bus().Publish("two");
    Pass();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(BusTest, RemovingSubscriptionsDuringDeliveryNeverCallsTwiceNorSkipsALiveOne) {
    // subscribers s0 (oldest) .. s3 (newest); s2's handler does the change
    struct Case {
        const char* name;
        std::vector<int> removed;  // subscribers s2 removes when called
        bool reRegisterSelf;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"removes itself", {2}, false, {3, 2, 1, 0}},
        {"removes an older one not yet reached", {0}, false, {3, 2, 1}},
        {"removes the newer one already called", {3}, false, {3, 2, 1, 0}},
        {"removes itself and two older ones", {2, 1, 0}, false, {3, 2}},
        {"removes itself and subscribes again", {2}, true, {3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> called;
        int owners[4];
        for (int i = 0; i < 4; ++i) owners[i] = eng::NextObjectId();
        std::function<void()> s2Action;
        for (int i = 0; i < 4; ++i) {
            Bus().Register("ping", owners[i],
                           PlainHandler(
                               [&, i] {
                                   called.push_back(i);
                                   if (i == 2 && s2Action) s2Action();
                               },
                               &owners[i], 0));
        }
        s2Action = [&] {
            for (int r : c.removed) Bus().unRegister("ping", owners[r]);
            if (c.reRegisterSelf) {
                Bus().Register("ping", owners[2], PlainHandler([&] { called.push_back(20); }, &owners[2], 1));
            }
        };
        Bus().Publish("ping");
        Pass();
        EXPECT_EQ(called, c.expected);
        // the next delivery sees exactly the survivors, newest first
        called.clear();
        s2Action = nullptr;
        Bus().Publish("ping");
        Pass();
        std::vector<int> next;
        if (c.reRegisterSelf) next.push_back(20);
        for (int i = 3; i >= 0; --i) {
            if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end()) next.push_back(i);
        }
        EXPECT_EQ(called, next);
        for (int o : owners) Bus().unRegister(o);
    }
}

TEST_F(BusTest, SubscriptionAddedDuringDeliveryWaitsForTheNextMessage) {
    std::vector<std::string> calls;
    Listener late("late", &calls);
    int owner = eng::NextObjectId();
    Bus().Register("ping", owner,
                   PlainHandler(
                       [&] {
                           calls.push_back("early");
                           Bus().Register("ping", late.id_, late.Plain());
                       },
                       &owner, 0));
    Bus().Publish("ping");
    Bus().Publish("ping");
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late:n", "early"}));
}

TEST_F(BusTest, AThrowingHandlerEndsThePassAndTheRestWaitsForTheNextOne) {
    eng::LogCapture log;
    std::vector<std::string> calls;
    Listener older("older", &calls), other("other", &calls);
    int owner = eng::NextObjectId();
    bool fail = true;
    Bus().Register("ping", older.id_, older.Plain());
    Bus().Register("ping", owner,
                   PlainHandler(
                       [&] {
                           if (fail) throw std::runtime_error("boom");
                       },
                       &owner, 0));
    Bus().Register("pong", other.id_, other.Plain());
    Bus().Publish("ping");
    Bus().Publish("pong");
    Pass();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("boom"));
    fail = false;
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"other:n"}));
}

TEST_F(BusTest, IdsMatchExactlyThroughTheConstants) {
    std::vector<std::string> calls;
    Listener exact("exact", &calls), otherCase("case", &calls);
    Bus().Register(GameGlobalEventConfig::EventID_Home_UpdateBtn, exact.id_, exact.Plain());
    Bus().Register("EventId_Home_UpdateBtn", otherCase.id_, otherCase.Plain());
    Bus().Register(GameGlobalEventConfig::EventId_Guide_Easter4, exact.id_, exact.Payload());
    Bus().Publish(GameGlobalEventConfig::EventID_Home_UpdateBtn);
    Bus().Publish("EventId_Guide_Easter3", 1);
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"exact:n", "exact:p"}));
}

TEST_F(BusTest, AFreshWorldStartsWithAnEmptyBus) {
    std::vector<std::string> calls;
    Listener a("a", &calls);
    Bus().Register("ping", a.id_, a.Plain());
    Bus().Publish("ping");
    eng::teardown::RunAll();
    EXPECT_FALSE(PubSubManager::HasInstance());
    Bus().Publish("ping");
    Pass();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Bus().SubscriberCount("ping"), 0);
}

// Owners that leave message by message must leave the owner index too, or it grows for ever.
TEST_F(BusTest, OwnersThatUnsubscribeMessageByMessageLeaveNothingBehind) {
    std::vector<std::string> calls;
    for (int i = 0; i < 1000; ++i) {
        Listener a("a", &calls);
        Bus().Register("ping", a.id_, a.Plain());
        Bus().Register("pong", a.id_, a.Payload());
        Bus().unRegister("ping", a.id_);
        EXPECT_EQ(Bus().OwnerCount(), 1);
        Bus().unRegister("pong", a.id_);
    }
    EXPECT_EQ(Bus().OwnerCount(), 0);
    Listener b("b", &calls);
    Bus().Register("ping", b.id_, b.Plain());
    Bus().Register("pong", b.id_, b.Plain());
    Bus().unRegister("ping", b.id_);
    Bus().unRegister(b.id_);  // what is left goes by owner as before
    EXPECT_EQ(Bus().OwnerCount(), 0);
    EXPECT_EQ(Bus().SubscriberCount("pong"), 0);
}

// An owner registered as an object is watched, so a forgotten unRegister costs a log line, not a crash.
struct ObjectListener : eng::Object {
    explicit ObjectListener(std::string name, std::vector<std::string>* calls)
        : name_(std::move(name)), calls_(calls) {}
    void OnPlain() { calls_->push_back(name_ + ":n"); }
    void OnPayload(const std::any&) { calls_->push_back(name_ + ":p"); }
    PlainHandler Plain() { return {this, &ObjectListener::OnPlain}; }
    PayloadHandler Payload() { return {this, &ObjectListener::OnPayload}; }
    std::string name_;
    std::vector<std::string>* calls_;
};

TEST_F(BusTest, ADestroyedObjectOwnerIsSkippedAndDroppedAndLoggedOnce) {
    struct Case {
        const char* name;
        bool killedDuringThePass;  // by a handler called before it in the same pass
    };
    for (Case c : {Case{"before the pass", false}, Case{"during the pass", true}}) {
        eng::teardown::RunAll();
        std::vector<std::string> calls;
        auto gone = std::make_unique<ObjectListener>("gone", &calls);
        ObjectListener live("live", &calls);
        Bus().Register("ping", *gone, gone->Plain());
        Bus().Register("pong", *gone, gone->Payload());
        Bus().Register("ping", live, live.Plain());
        Bus().Register("ping", live, PayloadHandler([&] (const std::any&) { gone.reset(); }, &live, 1));
        Bus().Register("pong", live, live.Payload());
        if (!c.killedDuringThePass) gone.reset();
        for (int round = 0; round < 2; ++round) {
            Bus().Publish("ping");
            Bus().Publish("pong");
            Pass();
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"live:n", "live:p", "live:n", "live:p"})) << c.name;
        EXPECT_EQ(Log().Count("destroyed without unRegister"), 1) << c.name;
        EXPECT_EQ(Bus().SubscriberCount("ping"), 2) << c.name;
        EXPECT_EQ(Bus().SubscriberCount("pong"), 1) << c.name;
        EXPECT_EQ(Bus().OwnerCount(), 1) << c.name;
        Bus().unRegister(live.GetInstanceId());
        Log().Clear();
    }
}

}  // namespace
}  // namespace Orvane
