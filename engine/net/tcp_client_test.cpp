/*
 * Drives the TCP client against real loopback sockets and checks what its handlers see and when.
 * Small servers on their own threads play the peer, while the test thread steps frames, the only
 * point at which events are delivered. The cases cover a full exchange, failed attempts, a client
 * destroyed by its own handler and one closed with events still waiting.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/loopback_server_test_support.h"
#include "engine/net/tcp_client.h"
#include "engine/testing/app_fixture.h"

namespace eng::net {
namespace {

using loopback::EchoServer;

class TcpClientTest : public testing::AppFixture {
protected:
    // Sleeps between frames because the sockets and worker threads run in real time. Gives up
    // after five seconds, so a lost event fails the test instead of hanging it.
    bool StepUntilReal(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            StepFrames(1);
        }
        return done();
    }
};

TEST_F(TcpClientTest, ConnectsReadsSendsAndSeesThePeerCloseOnTheMainThread) {
    // The echo limit of 5 is the length of "hello": the server closes by itself once it has echoed
    // the whole message.
    EchoServer server("hi", 5);
    TcpClient client;
    std::vector<std::string> events;
    std::string received;
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    TcpClient::Events on;
    on.onOpen = [&] {
        events.push_back("open");
        allOnMain &= std::this_thread::get_id() == mainThread;
    };
    on.onError = [&](const std::string& e) { events.push_back("error " + e); };
    // Appends, because TCP keeps no message borders: "hi" and "hello" may arrive in one piece or
    // several.
    on.onData = [&](std::vector<std::uint8_t> b) { received.append(b.begin(), b.end()); };
    on.onClose = [&](const std::string&) {
        events.push_back("close");
        allOnMain &= std::this_thread::get_id() == mainThread;
    };
    client.SetEvents(on);
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 2));
    // No frame has been stepped yet, so even a connection that is already up has reported nothing.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(client.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(StepUntilReal([&] { return !events.empty(); }));
    EXPECT_EQ(client.GetState(), TcpClient::State::Connected);
    const std::string msg = "hello";
    EXPECT_TRUE(client.Send({reinterpret_cast<const std::uint8_t*>(msg.data()), msg.size()}));
    ASSERT_TRUE(StepUntilReal([&] { return events.size() >= 2; }));
    EXPECT_EQ(received, "hihello");
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(client.GetState(), TcpClient::State::Closed);
    EXPECT_TRUE(allOnMain);
}

TEST_F(TcpClientTest, ARefusedConnectionReportsAnErrorAndCanBeTriedAgain) {
    TcpClient client;
    std::string error;
    TcpClient::Events on;
    on.onError = [&](const std::string& e) { error = e; };
    client.SetEvents(on);
    ASSERT_TRUE(client.Connect("127.0.0.1", loopback::FreePort(), 2));
    ASSERT_TRUE(StepUntilReal([&] { return !error.empty(); }));
    EXPECT_EQ(client.GetState(), TcpClient::State::Failed);
    // The client goes out of scope with this attempt still pending; its destructor stops and joins
    // the worker.
    EXPECT_TRUE(client.Connect("127.0.0.1", loopback::FreePort(), 2));
}

TEST_F(TcpClientTest, SendingWhileNotConnectedAndBadAddressesAreRefused) {
    TcpClient client;
    std::string error;
    TcpClient::Events on;
    on.onError = [&](const std::string& e) { error = e; };
    client.SetEvents(on);
    const std::uint8_t byte = 1;
    EXPECT_FALSE(client.Send({&byte, 1}));
    // Connect returns true even here: the worker parses the address, and the failure arrives later
    // as an event.
    ASSERT_TRUE(client.Connect("not an address", 80));
    ASSERT_TRUE(StepUntilReal([&] { return !error.empty(); }));
    EXPECT_NE(error.find("invalid address"), std::string::npos);
}

TEST_F(TcpClientTest, AHandlerMayDestroyItsClient) {
    EchoServer server("hi", 100);
    auto client = std::make_unique<TcpClient>();
    int opened = 0;
    TcpClient::Events on;
    on.onOpen = [&] {
        ++opened;
        // Destroys the client while its own handler runs. The greeting may already be queued
        // behind the open event, and goes with the client.
        client.reset();
    };
    client->SetEvents(on);
    ASSERT_TRUE(client->Connect("127.0.0.1", server.Port(), 2));
    ASSERT_TRUE(StepUntilReal([&] { return opened > 0; }));
    // More frames show that pumping goes on without the removed client and that onOpen is not
    // repeated.
    StepFrames(2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(client, nullptr);
}

TEST_F(TcpClientTest, EventsOfAClosedClientAreDropped) {
    EchoServer server("hi", 100);
    TcpClient client;
    int events = 0;
    TcpClient::Events on;
    on.onOpen = [&] { ++events; };
    on.onData = [&](std::vector<std::uint8_t>) { ++events; };
    client.SetEvents(on);
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 2));
    // Time for the worker to connect and queue its events, with no frame stepped to deliver them.
    // On a slow machine fewer are waiting, and the expected count is still 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.Close();
    StepFrames(3);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(client.GetState(), TcpClient::State::Closed);
}

}  // namespace
}  // namespace eng::net
