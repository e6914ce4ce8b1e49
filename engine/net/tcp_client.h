#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng::net {

// One TCP connection to an IPv4 address. Connecting, reading and sending happen on a
// worker thread of the client's own; its events are handed to the main thread in the
// async phase of a frame, in the order they happened, and never inside a call.
// Events of a client that was closed or destroyed are dropped.
class TcpClient {
public:
    enum class State { Idle, Connecting, Connected, Failed, Closed };

    struct Events {
        std::function<void()> onOpen;
        std::function<void(const std::string& error)> onError;  // the connection attempt failed
        std::function<void(std::vector<std::uint8_t> bytes)> onData;
        std::function<void(const std::string& reason)> onClose;  // the peer closed, or a read or send failed
    };

    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    void SetEvents(Events events) { events_ = std::move(events); }

    // False (and nothing changes) while connecting or connected.
    bool Connect(const std::string& ipv4, int port, float timeoutSeconds = 10);
    // Queues the whole block; false when not connected.
    bool Send(std::span<const std::uint8_t> bytes);
    // Closes at once; no onClose follows.
    void Close();

    State GetState() const { return state_; }

    struct Shared;

private:
    friend bool DeliverTcpEvent(TcpClient& client);
    void Join();

    Events events_;
    State state_ = State::Idle;
    std::shared_ptr<Shared> shared_;
};

}  // namespace eng::net
