/*
 * Runs a DevServer inside the test process and talks to it over real HTTP through the engine's own
 * transport, then checks the JSON replies, the failure modes and the settings parser. A server
 * test calls StartWith before anything that needs an address, then Exchange for each request,
 * which turns the callback reply into a plain value. The settings tests at the end need neither a
 * server nor the app.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/json/json.h"
#include "engine/net/http.h"
#include "engine/net/transport.h"
#include "engine/testing/app_fixture.h"
#include "tools/devserver/dev_server.h"

namespace devserver {
namespace {

using eng::json::Json;
using eng::net::Response;
using eng::net::Result;

class DevServerTest : public eng::testing::AppFixture {
protected:
    // Start takes its default port 0, so the system picks a free port and test runs side by side
    // do not collide. The address is known only after this, which is why ConfigUrl asks the server
    // for it.
    void StartWith(const std::string& settingsText) {
        Settings settings;
        std::string error;
        ASSERT_TRUE(Settings::FromText(settingsText, settings, error)) << error;
        server_ = std::make_unique<DevServer>(settings);
        ASSERT_GT(server_->Start(), 0);
    }
    void TearDown() override {
        AppFixture::TearDown();
        server_.reset();
    }
    std::optional<Response> Exchange(eng::net::Request request) {
        std::optional<Response> got;
        eng::net::Send(std::move(request), [&](const Response& r) { got = r; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Waits at most 50 ms for a reply, then steps one frame, until the callback has filled
        // `got` or 5 seconds of real time are over. A run out of time gives nullopt, so callers
        // assert on the result before they read it.
        while (!got && std::chrono::steady_clock::now() < end) {
            eng::net::WaitForReply(50);
            StepFrames(1);
        }
        return got;
    }
    std::string ConfigUrl() const { return server_->Url() + "/common/config/info?app_name=vorrim3d_GP&version=1.0.0"; }

    std::unique_ptr<DevServer> server_;
};

TEST_F(DevServerTest, RemoteConfigAnswersTheSettingsUnderData) {
    StartWith(R"({"config": {"GM": 1, "SYSTEM_LEVEL": [1, 2, 3], "EASTER_TIME": ["2025-04-11 00:00:00", "2025-05-01 00:00:00"]}})");
    auto r = Exchange(eng::net::Get(ConfigUrl()));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->result, Result::Success);
    Json reply;
    ASSERT_TRUE(eng::json::Parse(r->body, reply));
    EXPECT_EQ(reply["data"]["GM"], 1);
    EXPECT_EQ(reply["data"]["SYSTEM_LEVEL"], Json::parse("[1,2,3]"));
    EXPECT_EQ(reply["data"]["EASTER_TIME"][1], "2025-05-01 00:00:00");
}

TEST_F(DevServerTest, ServerTimeIsThisClockPlusTheOffsetWithItsDateText) {
    StartWith(R"({"clockOffsetSeconds": 86400})");
    auto now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    // The server reads its clock somewhere between these two readings, so a second that ticks over
    // during the request does not fail the test: with 1000 before and 1001 after, 87400 and 87401
    // both pass.
    const auto before = now();
    auto r = Exchange(eng::net::PostForm(server_->Url() + "/common/common/time", {}));
    const auto after = now();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->result, Result::Success);
    Json reply;
    ASSERT_TRUE(eng::json::Parse(r->body, reply));
    const auto time = reply["data"]["time"].get<std::int64_t>();
    EXPECT_GE(time, before + 86400);
    EXPECT_LE(time, after + 86400);
    const std::string text = reply["data"]["date_time"];
    // Only the shape is checked: 10 characters of date, a blank and 8 of time make 19, which puts
    // the first dash at 4 and the first colon at 13.
    ASSERT_EQ(text.size(), 19u) << text;
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
}

TEST_F(DevServerTest, ReplyModesGiveGarbageErrorsAndSlowAnswers) {
    StartWith(R"({"reply": "garbage"})");
    auto garbage = Exchange(eng::net::Get(ConfigUrl()));
    ASSERT_TRUE(garbage);
    // Garbage still arrives with a good status, so the transport reports success and only parsing
    // the body finds it out.
    EXPECT_EQ(garbage->result, Result::Success);
    Json ignored;
    EXPECT_FALSE(eng::json::Parse(garbage->body, ignored));

    // New settings go to the running server, so its port and URL stay the same for the requests
    // that follow.
    Settings error;
    error.reply = "error";
    server_->SetSettings(error);
    auto failed = Exchange(eng::net::PostForm(server_->Url() + "/common/common/time", {}));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->result, Result::ProtocolError);
    EXPECT_EQ(failed->status, 500);

    Settings slow;
    slow.reply = "slow";
    slow.slowSeconds = 3;
    server_->SetSettings(slow);
    // The request gives up after 0.2 seconds, long before the 3 second answer. No status ever
    // came, hence a connection error and not a protocol error.
    auto late = Exchange(eng::net::Get(ConfigUrl(), 0.2f));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->result, Result::ConnectionError);
}

TEST_F(DevServerTest, AConfigRequestWithoutAppAndVersionIsRefused) {
    StartWith("{}");
    auto r = Exchange(eng::net::Get(server_->Url() + "/common/config/info"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, Result::ProtocolError);
    EXPECT_EQ(r->status, 400);
}

TEST(DevServerSettings, BadSettingsAreRefusedWithAReason) {
    for (const char* text :
         {"[]", "{\"config\": 3}", "{\"reply\": \"sometimes\"}", "{\"clockOffsetSeconds\": \"x\"}", "{",
          // a fractional offset was cut to whole seconds without a word; one near
          // the int64 limit overflowed the clock
          "{\"clockOffsetSeconds\": 1.5}", "{\"clockOffsetSeconds\": 9223372036854775000}",
          "{\"clockOffsetSeconds\": -9223372036854775000}", "{\"clockOffsetSeconds\": 1e300}",
          "{\"slowSeconds\": -1}", "{\"slowSeconds\": 31}", "{\"slowSeconds\": \"x\"}", "{\"reply\": 3}"}) {
        // Fresh for each text, so a reason left by the case before cannot pass for this one's.
        Settings s;
        std::string error;
        EXPECT_FALSE(Settings::FromText(text, s, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    Settings far;
    std::string farError;
    EXPECT_TRUE(Settings::FromText(R"({"clockOffsetSeconds": -86400, "slowSeconds": 0.5})", far, farError))
        << farError;
    EXPECT_EQ(far.clockOffsetSeconds, -86400);
    Settings file;
    std::string error;
    // The path is a macro set by the build. The settings file itself is under test here: changing
    // the number of its SYSTEM_LEVEL entries means changing the 22 below.
    EXPECT_TRUE(Settings::FromFile(DEVSERVER_SETTINGS_FILE, file, error)) << error;
    EXPECT_EQ(file.config["SYSTEM_LEVEL"].size(), 22u);
}

}  // namespace
}  // namespace devserver
