/*
 * Sends JSON requests over HTTP and hands the replies to callbacks. A send takes an object from
 * the HttpQueue pool, fills its Data and passes it to Start, which keeps it in busy_ until the
 * reply arrives; the reply handler then runs Finish and returns the object to the pool. Requests
 * are tied to a runner component on an object kept across scenes, which the destructor destroys.
 */
#include "framework/net/http_manager.h"

#include "engine/async/cancellation.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace Orvane {

namespace {
constexpr char kJsonType[] = "application/json;charset=UTF-8";
}

HttpManager::HttpManager() {
    auto* object = eng::GameObject::Create("HttpRunner");
    eng::DontDestroyOnLoad(object);
    runner_ = object->AddComponent<HttpRunner>();
}

HttpManager::~HttpManager() {
    if (auto* runner = runner_.Get()) eng::DestroyImmediate(runner->GetGameObject());
}

void HttpManager::SendGet(const std::string& url, HttpCallback cb) {
    auto http = HttpQueue.Dequeue();
    http->Data = HttpData{url, std::nullopt, "GET", std::move(cb), 5};
    Start(std::move(http));
}

void HttpManager::SendPost(const std::string& url, eng::json::OrderedJson param, HttpCallback cb, int time) {
    auto http = HttpQueue.Dequeue();
    http->Data = HttpData{url, std::move(param), "POST", std::move(cb), time};
    Start(std::move(http));
}

void HttpManager::Start(std::unique_ptr<Http> http) {
    const HttpData& data = http->Data;
    eng::net::Request request;
    request.url = data.Url;
    request.method = data.MethodType;
    request.timeoutSeconds = static_cast<float>(data.Timeout);
    std::string body;
    if (data.MethodType == "POST") {
        body = data.Param ? eng::json::Dump(*data.Param, -1) : "null";
        request.body = body;
        request.contentType = kJsonType;
    } else {
        // the JSON type goes with every request, a bodiless GET included
        request.headers.emplace_back("Content-Type", kJsonType);
    }
    eng::log::Info("api发送=" + data.Url + "   " + body);

    auto* runner = runner_.Get();
    if (runner == nullptr) return;
    Http* raw = http.get();
    // Stored before the send so the reply handler can find it. The map takes over the pointer, not
    // the object, so raw stays valid.
    busy_.emplace(raw, std::move(http));
    raw->URequest = eng::net::Send(
        std::move(request),
        [raw](const eng::net::Response& response) {
            // A reply that comes after the manager is gone, or for an object no longer in busy_,
            // is dropped before raw is touched.
            if (!HasInstance()) return;
            HttpManager& self = instance();
            const auto it = self.busy_.find(raw);
            if (it == self.busy_.end()) return;
            // The object leaves busy_ before the callback and joins the pool after it, so a send
            // made inside the callback cannot be given this same object.
            std::unique_ptr<Http> owned = std::move(it->second);
            self.busy_.erase(it);
            self.Finish(raw, response);
            self.HttpQueue.Enqueue(std::move(owned));
        },
        eng::CancellationToken::OnDestroy(*runner));
}

void HttpManager::Finish(Http* http, const eng::net::Response& response) {
    // Moved out first, since Reset clears the callback along with the rest of Data.
    HttpCallback cb = std::move(http->Data.Cb);
    // reset first, so a callback that sends again finds a clean object state
    http->Data.Reset();
    http->URequest = 0;
    if (response.result == eng::net::Result::ProtocolError) {
        eng::log::Error("api异常=" + response.error);
        if (cb) cb(std::nullopt);
        return;
    }
    eng::log::Info("api收到=" + response.body);
    if (cb) cb(response.body);
}

}  // namespace Orvane
