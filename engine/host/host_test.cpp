#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/fake_host.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/testing/app_fixture.h"

namespace eng::host {
namespace {

std::vector<std::string>* g_heard = nullptr;

// One method takes the message's argument and one takes none, since the method table accepts both
// kinds. The prefixes show which of them was called.
class Listener : public Component {
public:
    void OnText(const std::string& text) { g_heard->push_back("text:" + text); }
    void OnPlain() { g_heard->push_back("plain"); }
};

class HostTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_heard = &heard_;
        ComponentRegistry::Register<Listener>("Listener");
        ComponentRegistry::RegisterMethod<Listener>("onText", &Listener::OnText);
        ComponentRegistry::RegisterMethod<Listener>("onPlain", &Listener::OnPlain);
        GameObject::Create("SdkAnswers")->AddComponent<Listener>();
    }
    void TearDown() override {
        // Runs before the pointer is cleared, so the listener never writes through null during
        // teardown.
        AppFixture::TearDown();
        g_heard = nullptr;
    }
    std::vector<std::string> heard_;
};

TEST_F(HostTest, OffTheDeviceEveryCallDoesNothingAndAnswersEmpty) {
    Host& host = Current();
    EXPECT_FALSE(host.IsAvailable());
    EXPECT_EQ(host.CallStatic("getProductList", {}), "");
    EXPECT_EQ(host.Call("setLevelStart", {Arg{3}}), "");
    StepFrames(2);
    EXPECT_TRUE(heard_.empty());
}

// Three sends need three frames. The check before the first step shows that sending does not
// deliver.
TEST_F(HostTest, MessagesArriveInOrderOnePerFrameAndNeverInsideTheSend) {
    SendToObject("SdkAnswers", "onText", "first");
    SendToObject("SdkAnswers", "onPlain", "");
    SendToObject("SdkAnswers", "onText", "third");
    EXPECT_TRUE(heard_.empty());
    StepFrames(1);
    EXPECT_EQ(heard_, std::vector<std::string>{"text:first"});
    StepFrames(1);
    EXPECT_EQ(heard_, (std::vector<std::string>{"text:first", "plain"}));
    StepFrames(1);
    EXPECT_EQ(heard_, (std::vector<std::string>{"text:first", "plain", "text:third"}));
    EXPECT_EQ(MessagesWaiting(), 0);
}

TEST_F(HostTest, MessagesStillArriveAfterTheLoopIsReset) {
    StepFrames(1);
    // The pump has to be back in the loop by the next frame; otherwise the message would stay
    // queued and nothing would be heard.
    loop::Reset();
    SendToObject("SdkAnswers", "onText", "after");
    StepFrames(1);
    EXPECT_EQ(heard_, std::vector<std::string>{"text:after"});
}

TEST_F(HostTest, AMessageForAMissingObjectIsLoggedAndTheNextStillArrives) {
    SendToObject("Nobody", "onText", "lost");
    SendToObject("SdkAnswers", "onText", "kept");
    // Two frames, because the dropped message uses up one of its own.
    StepFrames(2);
    EXPECT_EQ(heard_, std::vector<std::string>{"text:kept"});
    EXPECT_TRUE(Log().Contains("Nobody"));
}

TEST_F(HostTest, TheFakeRecordsCallsAnswersWhatWasScriptedAndInjectsMessages) {
    auto& fake = FakeHost::Install();
    fake.Answer("isSubscribeValid", "1");
    Host& host = Current();
    EXPECT_TRUE(host.IsAvailable());
    EXPECT_EQ(host.CallStatic("isSubscribeValid", {Arg{std::string("sub")}}), "1");
    // Nothing was scripted for this method, so it answers empty but is recorded all the same.
    EXPECT_EQ(host.Call("setLevelLose", {Arg{7}, Arg{77}}), "");
    host.CallStatic("setSplashAdDisable", {Arg{true}});
    EXPECT_EQ(fake.CallLines(), (std::vector<std::string>{"isSubscribeValid(\"sub\")", "setLevelLose(7, 77)",
                                                           "setSplashAdDisable(true)"}));
    EXPECT_TRUE(fake.Calls()[0].isStatic);
    EXPECT_FALSE(fake.Calls()[1].isStatic);
    // Takes the same queue as a real message, so it needs a frame to arrive.
    fake.Inject("SdkAnswers", "onText", "hi");
    StepFrames(1);
    EXPECT_EQ(heard_, std::vector<std::string>{"text:hi"});
}

}  // namespace
}  // namespace eng::host
