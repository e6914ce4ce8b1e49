#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/tcp_client.h"

namespace Orvane {

enum class SocketStatus { None = 0, CONNECTING = 1, CONNECTED = 2, FAILED = 3, CLOSE = 4 };
const char* ToString(SocketStatus status);

// One TCP connection to an IPv4 server, cutting what arrives into frames of message id,
// body length and body (32-bit little-endian integers, then the body). Outbound bytes go
// as given. The socket work runs on the engine's connection thread; the events, and so
// the framing and every callback here, run on the main thread.
class SocketClient {
public:
    static constexpr int BUFFER_SIZE = 1024;

    // headLength: bytes buffered before a head is read (at least the 8 of id and length).
    explicit SocketClient(std::string name, int headLength = 8);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    std::function<void()> onOpen;
    std::function<void()> onClose;
    std::function<void()> onError;  // the connection attempt failed
    std::function<void(int msgId, std::vector<std::uint8_t> body)> onMessage;

    // Refused (logged) while connecting or connected.
    void connect(const std::string& ipStr, int port);
    bool isConnected() const;
    // The whole block, when connected; else nothing.
    void sendMsg(std::span<const std::uint8_t> bytes);
    void disConnect();
    // Hands bytes to onMessage under the pending message id.
    void onReceiveMessage(std::vector<std::uint8_t> bytes);

    // What one completed read brought: frames complete in the buffer are handed out in order.
    void OnReceived(std::span<const std::uint8_t> bytes);

    SocketStatus Status() const { return status; }
    int MsgId() const { return msgId; }
    int MsgLength() const { return msgLength; }
    // Bytes received and not yet consumed.
    int BufferedBytes() const { return static_cast<int>(receiveBuffer.size()); }

private:
    void SetStatus(SocketStatus next, const std::string& reason);
    void Reset();
    void DropSocket();

    std::string name;
    int headLength;
    std::vector<std::uint8_t> receiveBuffer;
    int msgLength = -1;
    int msgId = -1;
    SocketStatus status = SocketStatus::None;
    std::unique_ptr<eng::net::TcpClient> socket;
    int resets_ = 0;  // buffer drops, which end a read loop under way
    // lets the read loop notice a handler that destroyed this client
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Sends a heartbeat every interval through its owner and reports a time-out once more
// than packetLoss heartbeats in a row went unanswered. Runs on the frame timers.
class SocketHearBeat {
public:
    SocketHearBeat(std::function<void()> send, std::function<void()> timeOut, float interval, int packetLoss);
    ~SocketHearBeat();
    SocketHearBeat(const SocketHearBeat&) = delete;
    SocketHearBeat& operator=(const SocketHearBeat&) = delete;

    // Sends one at once and then every interval.
    void start();
    void stop();
    // An answer arrived.
    void receive();

    int CurMissCount() const { return curMissCount; }

private:
    void SendHeartBeat();

    int id_;
    float interval;
    int maxPacketLoss;
    int curMissCount = 0;
    std::function<void()> sendCallback;
    std::function<void()> timeOutCallback;
};

}  // namespace Orvane
