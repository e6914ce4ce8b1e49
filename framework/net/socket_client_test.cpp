#include "framework/net/socket_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/loopback_server_test_support.h"
#include "engine/testing/app_fixture.h"

namespace Orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using eng::net::loopback::EchoServer;

void PutInt(Bytes& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

Bytes Frame(int id, const std::string& body) {
    Bytes out;
    PutInt(out, id);
    PutInt(out, static_cast<std::int32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

class SocketClientTest : public eng::testing::AppFixture {
protected:
    void Listen(SocketClient& client) {
        client.onMessage = [this](int id, Bytes body) { got_.push_back(std::to_string(id) + ":" + Text(body)); };
        client.onOpen = [this] { events_.push_back("open"); };
        client.onClose = [this] { events_.push_back("close"); };
        client.onError = [this] { events_.push_back("error"); };
    }
    // Steps frames, letting real sockets work in between; gives up after a few seconds.
    bool StepUntilReal(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            StepFrames(1);
        }
        return done();
    }
    std::vector<std::string> got_;
    std::vector<std::string> events_;
};

TEST_F(SocketClientTest, FramesAreCutOutOfTheStreamWhateverTheReadsLookLike) {
    const Bytes a = Frame(7, "hello");
    const Bytes b = Frame(8, "world!");
    const Bytes empty = Frame(9, "");
    const struct {
        const char* what;
        std::vector<Bytes> reads;
        std::vector<std::vector<std::string>> after;  // delivered after each read
    } cases[] = {
        {"two frames in one read", {Join({a, b})}, {{"7:hello", "8:world!"}}},
        {"one frame over three reads",
         {Slice(a, 0, 3), Slice(a, 3, 10), Slice(a, 10, a.size())},
         {{}, {}, {"7:hello"}}},
        {"a frame whose body lacks bytes waits, also behind another",
         {Join({a, Slice(b, 0, 10)}), Slice(b, 10, b.size())},
         {{"7:hello"}, {"7:hello", "8:world!"}}},
        {"an empty body", {Join({empty, a})}, {{"9:", "7:hello"}}},
        {"fewer than a head's bytes wait", {Slice(a, 0, 7), Slice(a, 7, a.size())}, {{}, {"7:hello"}}},
        {"a head split from its body and the next head split too",
         {Slice(a, 0, 8), Join({Slice(a, 8, a.size()), Slice(b, 0, 2)}), Slice(b, 2, b.size())},
         {{}, {"7:hello"}, {"7:hello", "8:world!"}}},
    };
    for (const auto& c : cases) {
        got_.clear();
        SocketClient client("test");
        Listen(client);
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            client.OnReceived(c.reads[i]);
            EXPECT_EQ(got_, c.after[i]) << c.what << ", read " << i + 1;
        }
        EXPECT_EQ(client.BufferedBytes(), 0) << c.what;
        EXPECT_EQ(client.MsgLength(), -1) << c.what;
    }
}

TEST_F(SocketClientTest, ANegativeBodyLengthClosesTheConnection) {
    SocketClient client("test");
    Listen(client);
    Bytes bad;
    PutInt(bad, 3);
    PutInt(bad, -5);
    client.OnReceived(Join({Frame(1, "ok"), bad, Frame(2, "lost")}));
    EXPECT_EQ(got_, (std::vector<std::string>{"1:ok"}));
    EXPECT_EQ(client.Status(), SocketStatus::CLOSE);
    EXPECT_EQ(events_, (std::vector<std::string>{"close"}));
    EXPECT_EQ(client.BufferedBytes(), 0);
}

TEST_F(SocketClientTest, OverLoopbackFramesSplitAndJoinedArriveWholeAndThePeerClosing) {
    const Bytes a = Frame(1, "split over three sends");
    const Bytes b = Frame(2, "joined");
    const Bytes c = Frame(3, "");
    EchoServer server("", a.size() + b.size() + c.size());
    SocketClient client("loopback");
    Listen(client);
    client.connect("127.0.0.1", server.Port());
    EXPECT_EQ(client.Status(), SocketStatus::CONNECTING);
    ASSERT_TRUE(StepUntilReal([&] { return client.isConnected(); }));
    EXPECT_TRUE(Log().Contains("CONNECTED_______success"));

    // each piece is echoed and buffered before the next goes, so they arrive in separate reads
    std::size_t sent = 0;
    for (const auto& piece : {Slice(a, 0, 5), Slice(a, 5, 12), Slice(a, 12, a.size())}) {
        client.sendMsg(piece);
        sent += piece.size();
        // a head already read has left the buffer
        const auto received = [&] { return client.BufferedBytes() + (client.MsgLength() >= 0 ? 8 : 0); };
        ASSERT_TRUE(StepUntilReal([&] { return !got_.empty() || received() == static_cast<int>(sent); }));
    }
    EXPECT_EQ(got_, (std::vector<std::string>{"1:split over three sends"}));
    client.connect("127.0.0.1", server.Port());
    EXPECT_TRUE(Log().Contains("重复连接socket"));

    client.sendMsg(Join({b, c}));
    ASSERT_TRUE(StepUntilReal([&] { return events_.size() == 2; }));
    EXPECT_EQ(got_, (std::vector<std::string>{"1:split over three sends", "2:joined", "3:"}));
    EXPECT_EQ(events_, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(client.Status(), SocketStatus::CLOSE);
    EXPECT_TRUE(Log().Contains("CLOSE_______空数据 主动断开连接"));
    EXPECT_TRUE(Log().Contains("loopback=重置socket数据"));
    client.sendMsg(a);  // not connected: ignored
}

TEST_F(SocketClientTest, ARefusedConnectionFailsAndMayBeTriedAgain) {
    SocketClient client("loopback");
    Listen(client);
    client.connect("127.0.0.1", eng::net::loopback::FreePort());
    ASSERT_TRUE(StepUntilReal([&] { return client.Status() == SocketStatus::FAILED; }));
    EXPECT_EQ(events_, (std::vector<std::string>{"error"}));

    EchoServer server("", 0, false);
    client.connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntilReal([&] { return client.isConnected(); }));
    client.disConnect();
    EXPECT_EQ(events_, (std::vector<std::string>{"error", "open", "close"}));
    EXPECT_TRUE(Log().Contains("CLOSE_______手动关闭连接"));
}

TEST_F(SocketClientTest, AHeartbeatUnansweredTimesOutAfterItsToleranceAndAnAnswerStartsTheCountAgain) {
    std::vector<float> sentAt;
    std::vector<float> timedOutAt;
    float now = 0.0f;
    SocketHearBeat beat([&] { sentAt.push_back(now); }, [&] { timedOutAt.push_back(now); }, 5.0f, 2);
    const auto advance = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) {
            StepFrames(1, 0.1f);
            now += 0.1f;
        }
    };
    beat.start();
    advance(11.0f);
    ASSERT_EQ(sentAt.size(), 2u);
    EXPECT_NEAR(sentAt[1], 5.0f, 0.15f);
    ASSERT_EQ(timedOutAt.size(), 1u);
    EXPECT_NEAR(timedOutAt[0], 10.0f, 0.15f);
    EXPECT_TRUE(Log().Contains("心跳超时"));
    advance(20.0f);
    EXPECT_EQ(timedOutAt.size(), 1u);  // stopped

    // answered at 6 s: the heartbeats at 10 s and 15 s count afresh, 20 s times out
    sentAt.clear();
    beat.start();
    advance(6.0f);
    beat.receive();
    advance(13.0f);
    EXPECT_EQ(sentAt.size(), 4u);
    EXPECT_EQ(timedOutAt.size(), 1u);
    advance(2.0f);
    EXPECT_EQ(sentAt.size(), 4u);
    EXPECT_EQ(timedOutAt.size(), 2u);
}

TEST_F(SocketClientTest, AHeartbeatOverLoopbackStaysAliveWhileEchoedAndTimesOutWhenTheServerFallsSilent) {
    constexpr int kHeartbeatId = 100;
    const Bytes ping = Frame(kHeartbeatId, "");
    EchoServer server("", ping.size() * 3, false);  // answers three heartbeats, then falls silent
    SocketClient client("heartbeat");
    bool timedOut = false;
    int answered = 0;
    SocketHearBeat beat([&] { client.sendMsg(ping); }, [&] { timedOut = true; }, 1.0f, 2);
    client.onMessage = [&](int id, Bytes) {
        if (id != kHeartbeatId) return;
        ++answered;
        beat.receive();
    };
    client.connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntilReal([&] { return client.isConnected(); }));

    beat.start();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(StepUntilReal([&] { return answered == i; }));
        StepFrames(10, 0.1f);  // on to the next heartbeat
    }
    EXPECT_FALSE(timedOut);
    StepFrames(25, 0.1f);
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(answered, 3);
    client.disConnect();
}

}  // namespace
}  // namespace Orvane
