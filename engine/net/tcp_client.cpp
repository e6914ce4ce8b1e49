/*
 * Runs each TCP connection on a worker thread and passes what happens there to the main thread
 * through a locked queue. Connect starts the worker, which pushes Open, Data and a final Error or
 * Close; PumpTcp takes these out, and only then do the client's state and handlers follow. Bytes
 * go the other way through an outbox, with a pipe to interrupt the worker's poll. Join ends a
 * connection from the main thread and discards events not yet delivered.
 */
#include "engine/net/tcp_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/guard.h"
#include "engine/net/net_detail.h"

namespace eng::net {

struct TcpClient::Shared {
    enum class Kind { Open, Error, Data, Close };
    struct Event {
        Kind kind;
        std::string text;
        std::vector<std::uint8_t> bytes;
    };

    // Guards events, outbox and stop, which both threads use. The pipe is created before the
    // worker starts and closed after it has ended, so it needs no lock.
    std::mutex mutex;
    std::deque<Event> events;
    std::vector<std::uint8_t> outbox;
    bool stop = false;
    int wake[2] = {-1, -1};
    std::thread thread;

    void Push(Kind kind, std::string text = {}, std::vector<std::uint8_t> bytes = {}) {
        std::lock_guard lock(mutex);
        events.push_back(Event{kind, std::move(text), std::move(bytes)});
    }
    // The pipe does not block. If it is full the write fails, which does no harm: the unread bytes
    // already make the worker's poll return.
    void Wake() const {
        const char c = 1;
        [[maybe_unused]] auto n = ::write(wake[1], &c, 1);
    }
};

namespace {

constexpr std::size_t kReadSize = 1024;

// Clients that PumpTcp visits, from constructor to destructor. The list has no lock, so clients
// must be created and destroyed on the thread that pumps.
std::vector<TcpClient*>& Live() {
    static std::vector<TcpClient*> live;
    return live;
}

std::string ErrorText(int err) { return std::strerror(err); }

void Run(TcpClient::Shared& s, std::string ip, int port, float timeoutSeconds) {
    using Kind = TcpClient::Shared::Kind;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // The range check also covers the cast above, which would turn port 65616 into 80. Only dotted
    // IPv4 text passes inet_pton; host names are not looked up.
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, ip.c_str(), &addr.sin_addr) != 1) {
        s.Push(Kind::Error, "invalid address " + ip + ":" + std::to_string(port));
        return;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        s.Push(Kind::Error, ErrorText(errno));
        return;
    }
    // Pushes the last event of a connection, just before Run returns, so a Join made on delivery
    // has next to nothing to wait for.
    auto finish = [&](Kind kind, std::string text) {
        ::close(fd);
        s.Push(kind, std::move(text));
    };

    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        return finish(Kind::Error, ErrorText(errno));
    }
    // A timeout of 2.5 gives 2500 ms; zero or less fails at the first check below. The time left
    // is worked out afresh on each pass, so an interrupted poll does not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(std::max(0.0f, timeoutSeconds) * 1000));
    for (;;) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {s.wake[0], POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return finish(Kind::Error, "connection timed out");
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return finish(Kind::Error, ErrorText(errno));
        {
            std::lock_guard lock(s.mutex);
            if (s.stop) return (void)::close(fd);
        }
        if (fds[0].revents != 0) break;
    }
    // The socket becomes ready on failure as well as on success; SO_ERROR tells which, for example
    // when the peer refused.
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) return finish(Kind::Error, ErrorText(err));
    s.Push(Kind::Open);

    std::vector<std::uint8_t> sending;
    std::uint8_t buffer[kReadSize];
    for (;;) {
        {
            std::lock_guard lock(s.mutex);
            if (s.stop) return (void)::close(fd);
            sending.insert(sending.end(), s.outbox.begin(), s.outbox.end());
            s.outbox.clear();
        }
        // POLLOUT is asked for only while bytes are waiting. An idle socket is nearly always
        // writable, so asking all the time would make this loop spin.
        pollfd fds[2] = {{fd, static_cast<short>(POLLIN | (sending.empty() ? 0 : POLLOUT)), 0}, {s.wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return finish(Kind::Close, ErrorText(errno));
        }
        // Empties the pipe, or the next poll would return at once. The non-blocking read ends the
        // loop when nothing is left.
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(s.wake[0], drain, sizeof drain) > 0) {
            }
        }
        // Hang-ups and errors go through recv too: it returns bytes that arrived before the peer
        // closed, then 0 or the error, so Data is queued ahead of Close.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0) return finish(Kind::Close, "closed by the peer");
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return finish(Kind::Close, ErrorText(errno));
            }
            if (n > 0) s.Push(Kind::Data, {}, std::vector<std::uint8_t>(buffer, buffer + n));
        }
        if (!sending.empty() && (fds[0].revents & POLLOUT)) {
            // The kernel may take only part of the block; the rest stays at the front for the next
            // pass. MSG_NOSIGNAL turns a broken connection into an error instead of a SIGPIPE.
            const ssize_t n = ::send(fd, sending.data(), sending.size(), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return finish(Kind::Close, ErrorText(errno));
            }
            if (n > 0) sending.erase(sending.begin(), sending.begin() + n);
        }
    }
}

template <typename Fn, typename... Args>
void Call(const Fn& fn, Args&&... args) {
    if (fn) Guarded("socket event handler", [&] { fn(std::forward<Args>(args)...); });
}

}  // namespace

// Hands out one waiting event; false when there was none. A handler may close or destroy
// the client, so nothing of it is touched after the handler runs.
bool DeliverTcpEvent(TcpClient& client) {
    using Kind = TcpClient::Shared::Kind;
    if (!client.shared_) return false;
    TcpClient::Shared::Event e;
    {
        std::lock_guard lock(client.shared_->mutex);
        if (client.shared_->events.empty()) return false;
        // Taken out under the lock but handled after its release, since a handler may call Send or
        // Close, which lock the same mutex.
        e = std::move(client.shared_->events.front());
        client.shared_->events.pop_front();
    }
    switch (e.kind) {
        case Kind::Open: {
            client.state_ = TcpClient::State::Connected;
            auto handler = client.events_.onOpen;  // a copy outlives a client the handler destroys
            Call(handler);
            break;
        }
        case Kind::Error: {
            client.state_ = TcpClient::State::Failed;
            // Joining before the handler lets it call Connect again. Done afterwards, it would
            // stop the new connection or touch a destroyed client.
            client.Join();
            auto handler = client.events_.onError;
            Call(handler, e.text);
            break;
        }
        case Kind::Data: {
            auto handler = client.events_.onData;
            Call(handler, std::move(e.bytes));
            break;
        }
        case Kind::Close: {
            client.state_ = TcpClient::State::Closed;
            client.Join();
            auto handler = client.events_.onClose;
            Call(handler, e.text);
            break;
        }
    }
    return true;
}

void detail::PumpTcp() {
    // by index, without a copy per frame: a handler may create or destroy clients, so the
    // client is looked up again after each event (one moved by a destroy waits a frame)
    auto& live = Live();
    for (std::size_t i = 0; i < live.size(); ++i) {
        TcpClient* c = live[i];
        while (DeliverTcpEvent(*c) && i < live.size() && live[i] == c) {
        }
    }
}

TcpClient::TcpClient() { Live().push_back(this); }

TcpClient::~TcpClient() {
    Join();
    std::erase(Live(), this);
}

bool TcpClient::Connect(const std::string& ipv4, int port, float timeoutSeconds) {
    if (state_ == State::Connecting || state_ == State::Connected) return false;
    // Has work to do only when an earlier pipe2 failure left an error undelivered; that event is
    // dropped here.
    Join();
    detail::EnsureHooked();
    auto shared = std::make_shared<Shared>();
    if (::pipe2(shared->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        state_ = State::Failed;
        // Reported through the queue like other failures, so onError is not called from inside
        // Connect.
        shared->Push(Shared::Kind::Error, ErrorText(errno));
        shared_ = shared;
        return true;
    }
    state_ = State::Connecting;
    // The raw pointer stays valid because Join keeps Shared alive until the thread has ended.
    shared->thread = std::thread([raw = shared.get(), ipv4, port, timeoutSeconds] { Run(*raw, ipv4, port, timeoutSeconds); });
    shared_ = std::move(shared);
    return true;
}

bool TcpClient::Send(std::span<const std::uint8_t> bytes) {
    if (state_ != State::Connected || !shared_) return false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->outbox.insert(shared_->outbox.end(), bytes.begin(), bytes.end());
    }
    shared_->Wake();
    return true;
}

void TcpClient::Close() {
    Join();
    if (state_ == State::Connecting || state_ == State::Connected) state_ = State::Closed;
}

void TcpClient::Join() {
    if (!shared_) return;
    // Emptying shared_ first makes a repeated Join do nothing; queued events go when this local
    // pointer does.
    auto shared = std::move(shared_);
    {
        std::lock_guard lock(shared->mutex);
        shared->stop = true;
    }
    // The stop flag is set before the wake-up so the woken worker sees it. The pipe is closed only
    // after the join, because the worker polls it until then.
    if (shared->wake[1] >= 0) shared->Wake();
    if (shared->thread.joinable()) shared->thread.join();
    for (int fd : shared->wake) {
        if (fd >= 0) ::close(fd);
    }
}

}  // namespace eng::net
