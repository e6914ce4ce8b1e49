#include "framework/net/socket_client.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/time/timer_manager.h"

namespace Orvane {

namespace {

int ReadInt32(const std::uint8_t* p) {
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<int>(v);
}

}  // namespace

const char* ToString(SocketStatus status) {
    switch (status) {
        case SocketStatus::None: return "None";
        case SocketStatus::CONNECTING: return "CONNECTING";
        case SocketStatus::CONNECTED: return "CONNECTED";
        case SocketStatus::FAILED: return "FAILED";
        case SocketStatus::CLOSE: return "CLOSE";
    }
    return "None";
}

SocketClient::SocketClient(std::string name, int headLength) : name(std::move(name)), headLength(std::max(headLength, 8)) {}

SocketClient::~SocketClient() = default;

void SocketClient::SetStatus(SocketStatus next, const std::string& reason) {
    status = next;
    eng::log::Error(std::string(ToString(next)) + "_______" + reason);
    switch (next) {
        case SocketStatus::CLOSE:
            Reset();
            if (onClose) onClose();
            break;
        case SocketStatus::FAILED:
            receiveBuffer.clear();
            ++resets_;
            DropSocket();
            if (onError) onError();
            break;
        case SocketStatus::CONNECTED:
            if (onOpen) onOpen();
            break;
        case SocketStatus::None:
        case SocketStatus::CONNECTING: break;
    }
}

void SocketClient::Reset() {
    eng::log::Error(name + "=重置socket数据");
    ++resets_;
    msgLength = -1;
    msgId = -1;
    receiveBuffer.clear();
    receiveBuffer.shrink_to_fit();
    DropSocket();
}

void SocketClient::DropSocket() {
    if (!socket) return;
    // the engine lets a handler of this very socket close and destroy it
    socket->Close();
    socket.reset();
}

void SocketClient::connect(const std::string& ipStr, int port) {
    if (status == SocketStatus::CONNECTING || status == SocketStatus::CONNECTED) {
        eng::log::Error("重复连接socket");
        return;
    }
    SetStatus(SocketStatus::CONNECTING, "connect" + ipStr + ":" + std::to_string(port));
    receiveBuffer.clear();
    msgLength = -1;
    msgId = -1;
    socket = std::make_unique<eng::net::TcpClient>();
    eng::net::TcpClient::Events events;
    events.onOpen = [this] { SetStatus(SocketStatus::CONNECTED, "success"); };
    events.onError = [this](const std::string& error) { SetStatus(SocketStatus::FAILED, error); };
    events.onData = [this](std::vector<std::uint8_t> bytes) { OnReceived(bytes); };
    events.onClose = [this](const std::string& reason) {
        SetStatus(SocketStatus::CLOSE, reason == "closed by the peer" ? "空数据 主动断开连接" : reason);
    };
    socket->SetEvents(std::move(events));
    if (!socket->Connect(ipStr, port)) SetStatus(SocketStatus::FAILED, "the connection could not start");
}

bool SocketClient::isConnected() const {
    return status == SocketStatus::CONNECTED && socket && socket->GetState() == eng::net::TcpClient::State::Connected;
}

void SocketClient::sendMsg(std::span<const std::uint8_t> bytes) {
    if (!isConnected()) return;
    if (!socket->Send(bytes)) SetStatus(SocketStatus::CLOSE, "send failed");
}

void SocketClient::disConnect() { SetStatus(SocketStatus::CLOSE, "手动关闭连接"); }

void SocketClient::onReceiveMessage(std::vector<std::uint8_t> bytes) {
    if (onMessage) onMessage(msgId, std::move(bytes));
}

void SocketClient::OnReceived(std::span<const std::uint8_t> bytes) {
    receiveBuffer.insert(receiveBuffer.end(), bytes.begin(), bytes.end());
    const std::weak_ptr<bool> alive = alive_;
    std::size_t pos = 0;
    while (true) {
        const std::size_t left = receiveBuffer.size() - pos;
        if (msgLength < 0) {
            if (left < static_cast<std::size_t>(headLength)) break;
            msgId = ReadInt32(&receiveBuffer[pos]);
            msgLength = ReadInt32(&receiveBuffer[pos + 4]);
            pos += static_cast<std::size_t>(headLength);
            if (msgLength < 0) {
                // nothing after a broken head can be framed again
                SetStatus(SocketStatus::CLOSE, "bad frame length " + std::to_string(msgLength));
                return;
            }
            continue;
        }
        if (left < static_cast<std::size_t>(msgLength)) break;
        std::vector<std::uint8_t> body(receiveBuffer.begin() + static_cast<std::ptrdiff_t>(pos),
                                       receiveBuffer.begin() + static_cast<std::ptrdiff_t>(pos) + msgLength);
        pos += static_cast<std::size_t>(msgLength);
        const int id = msgId;
        msgId = -1;
        msgLength = -1;
        const int resets = resets_;
        if (onMessage) onMessage(id, std::move(body));
        // the handler may have closed (the buffer is gone) or destroyed this client
        if (alive.expired() || resets_ != resets) return;
    }
    receiveBuffer.erase(receiveBuffer.begin(), receiveBuffer.begin() + static_cast<std::ptrdiff_t>(pos));
}

SocketHearBeat::SocketHearBeat(std::function<void()> send, std::function<void()> timeOut, float interval,
                               int packetLoss)
    : id_(eng::NextObjectId()),
      interval(interval),
      maxPacketLoss(packetLoss),
      sendCallback(std::move(send)),
      timeOutCallback(std::move(timeOut)) {}

SocketHearBeat::~SocketHearBeat() {
    if (TimerManager::HasInstance()) TimerManager::instance().UnRegister(id_);
}

void SocketHearBeat::start() {
    curMissCount = 0;
    TimerManager::instance().Register(interval, id_, TimerCallback(this, &SocketHearBeat::SendHeartBeat), true);
    SendHeartBeat();
}

void SocketHearBeat::SendHeartBeat() {
    ++curMissCount;
    if (curMissCount > maxPacketLoss) {
        stop();
        eng::log::Error("心跳超时");
        if (timeOutCallback) timeOutCallback();
        return;
    }
    if (sendCallback) sendCallback();
}

void SocketHearBeat::receive() { curMissCount = 0; }

void SocketHearBeat::stop() {
    curMissCount = 0;
    TimerManager::instance().UnRegister(id_);
}

}  // namespace Orvane
