#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/weak.h"
#include "engine/json/json.h"
#include "engine/net/http.h"
#include "engine/scene/component.h"
#include "framework/core/my_queue.h"
#include "framework/core/singleton.h"

namespace Orvane {

// The reply text, or nothing when the server answered with an error status. No connection
// and a time-out come back as text too (usually empty): treat an empty reply as a failure.
using HttpCallback = std::function<void(std::optional<std::string>)>;

// What one request sends.
struct HttpData {
    std::string Url;
    std::optional<eng::json::OrderedJson> Param;  // POST body; none for GET
    std::string MethodType;                       // "GET" or "POST"
    HttpCallback Cb;
    int Timeout = 5;  // seconds

    void Reset() { *this = HttpData{}; }
};

// One pooled request.
struct Http {
    HttpData Data;
    eng::net::RequestId URequest = 0;  // the web request of the send under way, 0 when none
};

// The bare component the requests run on; it lives on "HttpRunner", kept across scenes.
class HttpRunner : public eng::Component {};

// JSON requests with pooled request objects; replies reach the callback on the main thread.
class HttpManager : public Singleton<HttpManager> {
public:
    HttpManager();
    ~HttpManager();

    void SendGet(const std::string& url, HttpCallback cb);
    void SendPost(const std::string& url, eng::json::OrderedJson param, HttpCallback cb, int time);
    // A record with declared fields, written as JSON by its field names.
    template <class T>
    void SendPost(const std::string& url, const T& param, HttpCallback cb, int time) {
        SendPost(url, eng::json::ToJson(param), std::move(cb), time);
    }

    // Idle request objects waiting in the pool, and those sending.
    int IdleCount() const { return HttpQueue.Count(); }
    int BusyCount() const { return static_cast<int>(busy_.size()); }

private:
    void Start(std::unique_ptr<Http> http);
    void Finish(Http* http, const eng::net::Response& response);

    MyQueue<Http> HttpQueue;
    // requests under way, owned here until their reply has been handed out
    std::unordered_map<Http*, std::unique_ptr<Http>> busy_;
    eng::Weak<HttpRunner> runner_;
};

}  // namespace Orvane
