#include "framework/net/http_manager.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/fake_transport.h"
#include "engine/net/loopback_server_test_support.h"
#include "engine/net/transport.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

struct Login {
    std::string name;
    int level = 0;
};
ENG_JSON_FIELDS(Login, name, level)

using Reply = std::optional<std::optional<std::string>>;  // outer: the callback ran

// A real server on 127.0.0.1, started and stopped by each test.
class HttpManagerTest : public eng::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        server_.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("type=" + req.get_header_value("Content-Type") + " body=" + req.body, "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        server_.stop();
        thread_.join();
        AppFixture::TearDown();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    HttpCallback Keep(Reply& reply) {
        return [&reply](std::optional<std::string> text) { reply = std::move(text); };
    }
    // Steps frames, waiting for real sockets in between, until every reply is in.
    bool Await(const std::vector<const Reply*>& replies) {
        const auto all = [&] {
            for (const auto* r : replies)
                if (!r->has_value()) return false;
            return true;
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!all() && std::chrono::steady_clock::now() < end) {
            eng::net::WaitForReply(50);
            StepFrames(1);
        }
        return all();
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(HttpManagerTest, AGetCarriesTheJsonTypeAndNoBody) {
    Reply reply;
    HttpManager::instance().SendGet(Url("/ok"), Keep(reply));
    ASSERT_TRUE(Await({&reply}));
    EXPECT_EQ(**reply, "type=application/json;charset=UTF-8 body=");
    EXPECT_TRUE(Log().Contains("api发送=" + Url("/ok") + "   "));
    EXPECT_TRUE(Log().Contains("api收到=type=application/json"));
}

TEST_F(HttpManagerTest, APostSendsTheRecordAsJsonInUtf8) {
    Reply reply;
    HttpManager::instance().SendPost(Url("/echo"), Login{"玩家", 7}, Keep(reply), 5);
    ASSERT_TRUE(Await({&reply}));
    EXPECT_EQ(**reply, R"(application/json;charset=UTF-8|{"name":"玩家","level":7})");
    EXPECT_TRUE(Log().Contains(R"(   {"name":"玩家","level":7})"));
}

TEST_F(HttpManagerTest, EachWayARequestEndsReachesTheCallback) {
    eng::net::loopback::RawServer garbage("this is no http answer\r\n\r\n");
    const struct {
        std::string url;
        std::optional<std::string> want;  // nothing: an error status
    } cases[] = {
        {Url("/missing"), std::nullopt},
        // no connection and unreadable answers go through the success path with no text
        {"http://127.0.0.1:" + std::to_string(eng::net::loopback::FreePort()) + "/ok", ""},
        {"http://127.0.0.1:" + std::to_string(garbage.Port()) + "/ok", ""},
    };
    for (const auto& c : cases) {
        Reply reply;
        HttpManager::instance().SendGet(c.url, Keep(reply));
        ASSERT_TRUE(Await({&reply})) << c.url;
        EXPECT_EQ(*reply, c.want) << c.url;
    }
    EXPECT_EQ(Log().Count("api异常=HTTP/1.1 404 Not Found"), 1);
}

TEST_F(HttpManagerTest, ATimedOutRequestArrivesThroughTheSuccessPath) {
    auto& fake = eng::net::FakeTransport::Install();
    fake.Route("GET", "/slow", eng::net::FakeTransport::Fail(eng::net::Result::ConnectionError, "Request timeout"));
    Reply reply;
    HttpManager::instance().SendGet("http://game.test/slow", Keep(reply));
    StepFrames(3);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(**reply, "");
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].timeoutSeconds, 5.0f);
}

TEST_F(HttpManagerTest, TwoRequestsAtOnceUseTwoPooledObjectsThatBothComeBack) {
    Reply first, second;
    HttpManager::instance().SendGet(Url("/ok"), Keep(first));
    HttpManager::instance().SendPost(Url("/echo"), eng::json::OrderedJson{{"a", 1}}, Keep(second), 3);
    EXPECT_EQ(HttpManager::instance().BusyCount(), 2);
    ASSERT_TRUE(Await({&first, &second}));
    EXPECT_EQ(HttpManager::instance().BusyCount(), 0);
    EXPECT_EQ(HttpManager::instance().IdleCount(), 2);

    // the next one reuses a pooled object
    Reply third;
    HttpManager::instance().SendGet(Url("/ok"), Keep(third));
    EXPECT_EQ(HttpManager::instance().IdleCount(), 1);
    ASSERT_TRUE(Await({&third}));
    EXPECT_EQ(HttpManager::instance().IdleCount(), 2);
}

}  // namespace
}  // namespace Orvane
