#include "framework/bus/pub_sub_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"
#include "framework/bus/call_sub_manager.h"
#include "framework/bus/game_global_event_config.h"
#include "framework/bus/play_audio.h"
#include "framework/bus/pub_sub_manager.h"

namespace Orvane {
namespace {

class BusRunnerTest : public eng::testing::AppFixture {
protected:
    PubSubManager& Bus() { return PubSubManager::instance(); }
};

// Publishes from the lifecycle callback it is told to.
class Publisher : public eng::Component {
public:
    bool inStart = false;
    bool inUpdate = false;

protected:
    void Start() override {
        if (inStart) PubSubManager::instance().Publish("from-start");
    }
    void Update() override {
        if (inUpdate) PubSubManager::instance().Publish("from-update");
    }
};

struct Received {
    std::vector<std::string> ids;
    int owner = eng::NextObjectId();
    void Listen(const char* id) {
        std::string text(id);
        PubSubManager::instance().Register(text, owner,
                                           PlainHandler([this, text] { ids.push_back(text); }, this, 0));
    }
};

TEST_F(BusRunnerTest, TheBusDeliversFromTheFirstFrameWithoutAnySceneLoaded) {
    Received r;
    r.Listen("ping");
    Bus().Publish("ping");
    EXPECT_EQ(eng::scene::ActiveSceneName(), "");
    StepFrames(1);
    EXPECT_EQ(r.ids, (std::vector<std::string>{"ping"}));
}

TEST_F(BusRunnerTest, MessagesFromStartOrFromAnEarlierUpdateGoOutInThatFramesPass) {
    // the publisher's object exists before the bus, so it updates before the runner
    auto* object = eng::GameObject::Create("Publisher");
    auto* publisher = object->AddComponent<Publisher>();
    publisher->inStart = true;
    Received r;
    r.Listen("from-start");
    r.Listen("from-update");
    StepFrames(1);
    EXPECT_EQ(r.ids, (std::vector<std::string>{"from-start"}));
    publisher->inUpdate = true;
    StepFrames(1);
    EXPECT_EQ(r.ids, (std::vector<std::string>{"from-start", "from-update"}));
}

TEST_F(BusRunnerTest, TheRunnersSurviveSceneLoads) {
    Received r;
    r.Listen("ping");
    CallSubManager::instance();
    ASSERT_TRUE(Boot([] { eng::GameObject::Create("Level"); }, "Launcher"));
    ASSERT_TRUE(Boot([] {}, "Other"));
    EXPECT_EQ(Find("Level"), nullptr);
    ASSERT_NE(Find("PubSubManager"), nullptr);
    EXPECT_NE(Find("PubSubManager")->GetComponent<PubSubRunner>(), nullptr);
    EXPECT_NE(Find("CallSubManager")->GetComponent<CallSubRunner>(), nullptr);
    Bus().Publish("ping");
    StepFrames(1);
    EXPECT_EQ(r.ids, (std::vector<std::string>{"ping"}));
}

TEST_F(BusRunnerTest, PlayAudioAsksForTheClipByName) {
    std::string clip;
    int owner = eng::NextObjectId();
    Bus().Register(
        GameGlobalEventConfig::EventId_PlayAudio, owner,
        PayloadHandler([&](const std::any& p) { clip = std::any_cast<std::string>(p); }, &owner, 0));
    Utils::PlayAudio("ButtonClick");
    EXPECT_EQ(clip, "");
    StepFrames(1);
    EXPECT_EQ(clip, "ButtonClick");
}

}  // namespace
}  // namespace Orvane
