#include "engine/net/fake_transport.h"

#include <algorithm>
#include <memory>

#include "engine/net/net_detail.h"

namespace eng::net {
namespace {

// "http://host:1/a/b?x=1" -> "/a/b?x=1"
std::string PathOf(const std::string& url) {
    const auto scheme = url.find("://");
    const auto start = scheme == std::string::npos ? 0 : url.find('/', scheme + 3);
    return start == std::string::npos ? "/" : url.substr(start);
}

}  // namespace

FakeTransport::Reply FakeTransport::Ok(std::string body, int status) {
    Reply r;
    r.response.result = Result::Success;
    r.response.status = status;
    r.response.body = std::move(body);
    return r;
}

FakeTransport::Reply FakeTransport::Status(int status, std::string body) {
    Reply r = Ok(std::move(body), status);
    if (status >= 400) {
        r.response.result = Result::ProtocolError;
        r.response.error = detail::StatusLine(status);
    }
    return r;
}

FakeTransport::Reply FakeTransport::Fail(Result result, std::string error) {
    Reply r;
    r.response.result = result;
    r.response.error = std::move(error);
    return r;
}

FakeTransport& FakeTransport::Install() {
    auto fake = std::make_unique<FakeTransport>();
    auto& ref = *fake;
    SetTransport(std::move(fake));
    return ref;
}

void FakeTransport::Route(const std::string& method, const std::string& target, Reply reply) {
    routes_[{method, target}] = std::move(reply);
}

void FakeTransport::Script(const std::string& method, const std::string& target, Reply reply) {
    scripts_[{method, target}].push_back(std::move(reply));
}

const FakeTransport::Reply* FakeTransport::Find(const std::string& method, const std::string& url) {
    const std::string path = PathOf(url);
    const std::string bare = path.substr(0, path.find('?'));
    for (const auto& target : {url, path, bare}) {
        auto s = scripts_.find({method, target});
        if (s != scripts_.end() && !s->second.empty()) {
            taken_ = std::move(s->second.front());
            s->second.pop_front();
            return &taken_;
        }
    }
    for (const auto& target : {url, path, bare}) {
        if (auto r = routes_.find({method, target}); r != routes_.end()) return &r->second;
    }
    return nullptr;
}

void FakeTransport::Begin(RequestId id, const Request& request, Done done) {
    requests_.push_back(request);
    InFlight f;
    f.id = id;
    f.done = std::move(done);
    if (const Reply* reply = Find(request.method, request.url)) {
        f.response = reply->response;
        f.framesLeft = reply->latencyFrames >= 1 ? reply->latencyFrames : latency_;
    } else {
        f.response = Fail(Result::ConnectionError, "Cannot connect to destination host").response;
        f.framesLeft = latency_;
    }
    waiting_.push_back(std::move(f));
}

void FakeTransport::Abort(RequestId id) {
    std::erase_if(waiting_, [id](const InFlight& f) { return f.id == id; });
}

void FakeTransport::Tick() {
    if (hold_) return;
    std::vector<InFlight> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : due) f.done(std::move(f.response));
}

}  // namespace eng::net
