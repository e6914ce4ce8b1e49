#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/backend/net_manager.h"
#include "data/backend/server_time.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http.h"
#include "engine/net/loopback_server_test_support.h"
#include "engine/net/transport.h"
#include "engine/system/clock.h"
#include "engine/testing/app_fixture.h"
#include "framework/time/timer_util.h"

namespace {

using eng::net::FakeTransport;
using eng::net::Result;
using Orvane::NetManager;
using Quenra::UI::Util::TimerUtil;

constexpr char kTime[] = "/common/common/time";

class NetManagerTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        setenv("GAME_BACKEND_URL", "http://backend.test", 1);
        fake_ = &FakeTransport::Install();
    }
    void TearDown() override {
        unsetenv("GAME_BACKEND_URL");
        eng::clock::ClearFake();
        AppFixture::TearDown();
    }
    void AskTime() {
        NetManager::Instance().RequestServerTime(
            [this](const std::string& t) { answers_.push_back("ok " + t); },
            [this](const std::string& e) { answers_.push_back("fail " + e); });
    }

    FakeTransport* fake_ = nullptr;
    std::vector<std::string> answers_;
};

// Only a request that never reached the server fails: an error status or a body that could
// not be processed still hands the body to the success callback, which the share requests
// (no failure callback) and the server time (which refuses an unreadable body) rely on.
TEST_F(NetManagerTest, OnlyAConnectionErrorGoesToTheFailureCallback) {
    struct Case {
        FakeTransport::Reply reply;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {FakeTransport::Ok(R"({"data":{}})"), R"(ok {"data":{}})"},
        {FakeTransport::Status(500, "down"), "ok down"},
        {FakeTransport::Ok("moved", 302), "ok moved"},
        {FakeTransport::Fail(Result::ConnectionError, "Request timeout"), "fail Request timeout"},
        {FakeTransport::Fail(Result::DataProcessingError, "bad bytes"), "ok "},
    };
    for (const auto& c : cases) {
        answers_.clear();
        fake_->Script("POST", kTime, c.reply);
        AskTime();
        StepFrames(3);
        EXPECT_EQ(answers_, std::vector<std::string>{c.answer});
        EXPECT_TRUE(NetManager::Instance().requestList().empty());
    }
    EXPECT_GT(fake_->Requests().back().timeoutSeconds, 0.0f);
}

TEST_F(NetManagerTest, OneAddressAtATimeAndFreeAgainAfterAnyEnd) {
    fake_->Route("POST", kTime, FakeTransport::Ok("t"));
    AskTime();
    AskTime();
    StepFrames(3);
    EXPECT_EQ(fake_->Requests().size(), 1u);
    EXPECT_EQ(answers_, std::vector<std::string>{"ok t"});
    AskTime();
    StepFrames(3);
    EXPECT_EQ(fake_->Requests().size(), 2u);
}

TEST_F(NetManagerTest, ACallbackThatThrowsStillFreesItsAddress) {
    fake_->Route("POST", kTime, FakeTransport::Ok("t"));
    NetManager::Instance().RequestServerTime([](const std::string&) { throw std::runtime_error("boom"); },
                                             nullptr);
    StepFrames(3);
    EXPECT_TRUE(NetManager::Instance().requestList().empty());
    EXPECT_TRUE(Log().Contains("boom"));
    AskTime();
    StepFrames(3);
    EXPECT_EQ(answers_, std::vector<std::string>{"ok t"});
}

// A backend that trickles its headers once kept the server-time address "in flight" for
// good, so every later request to it was dropped unanswered.
TEST_F(NetManagerTest, ARequestThatTimedOutFreesItsAddress) {
    eng::net::SetTransport(nullptr);  // real sockets
    const eng::net::loopback::RawServer trickling("HTTP/1.1 200 OK\r\nX-Padding: " + std::string(400, 'a'),
                                                  20000, 40);
    setenv("GAME_BACKEND_URL", ("http://127.0.0.1:" + std::to_string(trickling.Port())).c_str(), 1);
    setenv("GAME_BACKEND_TIMEOUT", "0.3", 1);
    for (int round = 1; round <= 2; ++round) {
        AskTime();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (answers_.size() < static_cast<std::size_t>(round) && std::chrono::steady_clock::now() < end) {
            eng::net::WaitForReply(50);
            StepFrames(1);
        }
        ASSERT_EQ(answers_.size(), static_cast<std::size_t>(round))
            << "round " << round << " was never answered";
        EXPECT_EQ(answers_.back(), "fail Request timeout");
        EXPECT_TRUE(NetManager::Instance().requestList().empty());
    }
    unsetenv("GAME_BACKEND_TIMEOUT");
}

TEST_F(NetManagerTest, WithoutABackendTheFailureComesAtOnce) {
    unsetenv("GAME_BACKEND_URL");
    AskTime();
    EXPECT_EQ(answers_, std::vector<std::string>{"fail no backend set"});
    EXPECT_TRUE(fake_->Requests().empty());
}

TEST_F(NetManagerTest, ShareRequestsSendTheirFormsInOrder) {
    NetManager::Instance().RequestShareInfo("u1", nullptr);
    NetManager::Instance().RequestShareHit("u1", "s1", "u2", nullptr);
    ASSERT_EQ(fake_->Requests().size(), 2u);
    EXPECT_EQ(fake_->Requests()[0].url, "http://backend.test/common/share/info");
    EXPECT_EQ(fake_->Requests()[0].body, "app_name=vorrim3d_GP&open_id=u1&share_id=u1");
    EXPECT_EQ(fake_->Requests()[1].body,
              "app_name=vorrim3d_GP&open_id=u1&share_id=s1&hit_open_id=u2&expire_time=2592000");
    EXPECT_EQ(fake_->Requests()[1].contentType, "application/x-www-form-urlencoded");
}

TEST_F(NetManagerTest, TheServerTimeIsTakenOnlyWhenReadableAndPositive) {
    eng::clock::SetFakeSeconds(1'000'000.0);
    struct Case {
        const char* reply;
        bool taken;
    };
    const std::vector<Case> cases = {
        {R"({"data":{"time":0}})", false},
        {R"({"data":{"time":-5}})", false},
        {R"({"data":{"time":"1750000000"}})", false},
        {R"({"data":{"time":null}})", false},
        {R"({"data":null})", false},
        {R"({"code":0})", false},
        {"garbage", false},
        {R"({"data":{}})", false},
        // the years 2000 to 2200 only: a time this far out overflowed the clock's milliseconds
        {R"({"data":{"time":9300000000000000}})", false},
        {R"({"data":{"time":946684799}})", false},
        {R"({"data":{"time":7258118400}})", false},
        {R"({"data":{"time":1750000000}})", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Orvane::ServerTimeData::ApplyReply(c.reply), c.taken) << c.reply;
        EXPECT_EQ(TimerUtil::GetServerTimeStamp(true), c.taken ? 1750000000 : 1'000'000) << c.reply;
    }
    EXPECT_EQ(Log().Count("server time refused"), 11);
}

}  // namespace
