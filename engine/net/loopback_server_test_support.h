#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace eng::net::loopback {

// The port of a socket bound on 127.0.0.1 and closed again: nothing listens there.
inline int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // a test that cannot bind fails here, not later on a port that was never reserved
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A socket listening on 127.0.0.1 on a port of the system's choosing, written to `port`.
inline int ListenLoopback(int& port, int backlog = 8) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// A listener on 127.0.0.1 that never accepts and whose queue of waiting connections is
// full, so a new connection attempt hangs as one to a host that drops packets does.
class FullListener {
public:
    FullListener() {
        fd_ = ListenLoopback(port_, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        for (int& c : fillers_) {
            c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            [[maybe_unused]] auto ignored = ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
    }
    ~FullListener() {
        for (int c : fillers_) ::close(c);
        ::close(fd_);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    int fillers_[3] = {-1, -1, -1};
};

// A listener on 127.0.0.1 that answers each connection with `reply` as raw bytes and closes
// it, so tests can send what no HTTP server would. With a byte delay the reply trickles out
// one byte at a time, until the client hangs up. Stops by itself after its lifetime.
class RawServer {
public:
    explicit RawServer(std::string reply, int lifetimeMs = 5000, int byteDelayMs = 0)
        : reply_(std::move(reply)) {
        fd_ = ListenLoopback(port_);
        thread_ = std::thread([this, lifetimeMs, byteDelayMs] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetimeMs);
            while (!stop_ && std::chrono::steady_clock::now() < end) {
                timeval tv{0, 20000};
                fd_set set;
                FD_ZERO(&set);
                FD_SET(fd_, &set);
                if (::select(fd_ + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) continue;
                char buf[2048];
                timeval rtv{0, 200000};
                ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &rtv, sizeof rtv);
                [[maybe_unused]] auto got = ::recv(c, buf, sizeof buf, 0);
                if (byteDelayMs <= 0) {
                    [[maybe_unused]] auto sent = ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                }
                for (std::size_t i = 0; byteDelayMs > 0 && i < reply_.size() && !stop_; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(byteDelayMs));
                    if (::send(c, reply_.data() + i, 1, MSG_NOSIGNAL) != 1) break;
                }
                ::close(c);
            }
        });
    }
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int Port() const { return port_; }

private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Accepts one connection on 127.0.0.1, sends `greeting`, then echoes what it reads, up to
// echoLimit bytes; past that it closes when closeAtLimit, else reads on without answering.
// Gives up by itself after a few seconds.
class EchoServer {
public:
    EchoServer(std::string greeting, std::size_t echoLimit, bool closeAtLimit = true) {
        fd_ = ListenLoopback(port_, 1);
        thread_ = std::thread([this, greeting, echoLimit, closeAtLimit] {
            timeval tv{5, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::send(c, greeting.data(), greeting.size(), MSG_NOSIGNAL);
            std::size_t echoed = 0;
            char buf[256];
            while (!(closeAtLimit && echoed >= echoLimit)) {
                const auto n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                const std::size_t room = echoLimit - std::min(echoed, echoLimit);
                const std::size_t answer = std::min(static_cast<std::size_t>(n), room);
                if (answer > 0) ::send(c, buf, answer, MSG_NOSIGNAL);
                echoed += answer;
            }
            ::close(c);
        });
    }
    ~EchoServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace eng::net::loopback
