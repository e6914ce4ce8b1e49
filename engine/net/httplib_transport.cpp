#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/net_detail.h"

namespace eng::net::detail {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    RequestId id = 0;
    Request request;
    Transport::Done done;
};

struct ParsedUrl {
    std::string base;  // scheme://host[:port]
    std::string path;  // from the first "/" on, query included
};

bool ParseUrl(const std::string& url, ParsedUrl& out) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    const auto slash = url.find('/', scheme + 3);
    out.base = url.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    return out.base.size() > scheme + 3;
}

Response Failure(Result result, std::string error) {
    Response r;
    r.result = result;
    r.error = std::move(error);
    return r;
}


class HttplibTransport final : public Transport {
public:
    ~HttplibTransport() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
            for (auto& [id, client] : active_) client->stop();
        }
        wake_.notify_all();
        watch_.notify_all();
        for (auto& t : workers_) t.join();
        if (watchdog_.joinable()) watchdog_.join();
    }

    void Begin(RequestId id, const Request& request, Done done) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{id, request, std::move(done)});
        // each idle worker takes one waiting job, woken or not yet awake; the rest need new ones
        if (static_cast<int>(jobs_.size()) > idle_ && static_cast<int>(workers_.size()) < kMaxConnections) {
            workers_.emplace_back([this] { Work(); });
        }
        wake_.notify_one();
    }

    void Abort(RequestId id) override {
        std::lock_guard lock(mutex_);
        for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
            if (it->id == id) {
                jobs_.erase(it);
                return;
            }
        }
        // Stopping a client blocks until its connection attempt ends, so a running request is
        // only marked: a GET gives up at its next bytes, and its reply is dropped anyway.
        if (active_.count(id) != 0) aborted_.insert(id);
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (stopping_) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Response response = Perform(job);
            job.done(std::move(response));
            lock.lock();
        }
    }

    Response Perform(const Job& job) {
        const Request& req = job.request;
        ParsedUrl url;
        if (!ParseUrl(req.url, url)) return Failure(Result::ConnectionError, "Cannot resolve destination host");
        httplib::Client client(url.base);
        if (!client.is_valid()) return Failure(Result::ConnectionError, "Cannot resolve destination host");
        client.enable_server_certificate_verification(true);
        client.set_follow_location(true);
        const bool timed = req.timeoutSeconds > 0;
        const auto limit = std::chrono::microseconds(static_cast<long long>(req.timeoutSeconds * 1e6));
        if (timed) {
            const auto sec = static_cast<time_t>(limit.count() / 1000000);
            const auto usec = static_cast<time_t>(limit.count() % 1000000);
            client.set_connection_timeout(sec, usec);
            client.set_read_timeout(sec, usec);
            client.set_write_timeout(sec, usec);
        }
        httplib::Headers headers;
        for (const auto& [name, value] : req.headers) headers.emplace(name, value);

        const auto start = Clock::now();
        const auto deadline = start + limit;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return Failure(Result::ConnectionError, "Request aborted");
            active_[job.id] = &client;
            if (timed) Watch(job.id, deadline);
        }
        // The body is taken piece by piece, so that a server that trickles bytes cannot outlast
        // the per-read limits and a cancelled request ends at its next piece.
        std::string body;
        httplib::Request call;
        call.method = req.method == "POST" ? "POST" : "GET";
        call.path = url.path;
        call.headers = std::move(headers);
        if (call.method == "POST") {
            call.set_header("Content-Type", req.contentType.empty() ? "text/plain" : req.contentType);
            call.body = req.body;
        }
        call.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
            if (timed && Clock::now() >= deadline) return false;
            body.append(data, size);
            std::lock_guard lock(mutex_);
            return aborted_.count(job.id) == 0;
        };
        httplib::Result res = client.send(call);
        {
            std::lock_guard lock(mutex_);
            active_.erase(job.id);
            aborted_.erase(job.id);
            deadlines_.erase(job.id);
        }
        const bool outOfTime = timed && Clock::now() - start >= limit;

        if (res) {
            Response r;
            r.status = res->status;
            r.body = std::move(body);
            if (res->status >= 400) {
                r.result = Result::ProtocolError;
                r.error = StatusLine(res->status);
            } else {
                r.result = Result::Success;
            }
            return r;
        }
        const httplib::Error err = res.error();
        if (outOfTime || err == httplib::Error::ConnectionTimeout) return Failure(Result::ConnectionError, "Request timeout");
        switch (err) {
            case httplib::Error::Read:
                // connected, but what came back was no HTTP answer
                return Failure(Result::DataProcessingError, "Cannot read the answer: " + httplib::to_string(err));
            case httplib::Error::Compression:
                return Failure(Result::DataProcessingError, "Cannot decode the answer: " + httplib::to_string(err));
            case httplib::Error::SSLServerVerification:
                return Failure(Result::ConnectionError, "Unable to verify the server certificate");
            case httplib::Error::Connection:
                return Failure(Result::ConnectionError, "Cannot connect to destination host");
            default:
                return Failure(Result::ConnectionError, httplib::to_string(err));
        }
    }

    // httplib's limits are per read: a server that trickles its status line and headers a
    // byte at a time outlasts them. The watchdog stops a request's client at its deadline,
    // so the time-out bounds the whole exchange. Called with mutex_ held.
    void Watch(RequestId id, Clock::time_point deadline) {
        deadlines_[id] = deadline;
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { WatchDeadlines(); });
        watch_.notify_one();
    }

    void WatchDeadlines() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (deadlines_.empty()) {
                watch_.wait(lock);
                continue;
            }
            auto first = std::min_element(deadlines_.begin(), deadlines_.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
            if (Clock::now() < first->second) {
                // a copy: the wait lets go of the lock, and the entry may be erased meanwhile
                const Clock::time_point until = first->second;
                watch_.wait_until(lock, until);
                continue;
            }
            // under the lock the worker cannot finish and destroy the client meanwhile; the
            // connection attempt has its own limit, so stop() waits for it at most that long
            const auto client = active_.find(first->first);
            if (client == active_.end()) {
                deadlines_.erase(first);
                continue;
            }
            client->second->stop();
            // a stop that came before the request went out stops nothing: again shortly,
            // until the worker has let go of it
            first->second = Clock::now() + std::chrono::milliseconds(50);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable watch_;
    std::map<RequestId, Clock::time_point> deadlines_;
    std::thread watchdog_;
    std::deque<Job> jobs_;
    std::vector<std::thread> workers_;
    std::map<RequestId, httplib::Client*> active_;
    std::set<RequestId> aborted_;
    int idle_ = 0;
    bool stopping_ = false;
};

}  // namespace

namespace {

const char* Reason(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return status < 500 ? "Client Error" : "Server Error";
    }
}

}  // namespace

std::string StatusLine(int status) { return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status); }

std::unique_ptr<Transport> MakeHttplibTransport() { return std::make_unique<HttplibTransport>(); }

}  // namespace eng::net::detail
