#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/transport.h"

namespace eng::net {

// A transport for tests: no sockets, replies counted in frames.
//
//   auto& fake = FakeTransport::Install();
//   fake.Route("GET", "/common/config/info", FakeTransport::Ok(R"({"data":{}})"));
//   fake.Script("POST", "/common/common/time", FakeTransport::Fail(Result::ConnectionError, "refused"));
//
// A request is matched by method and its whole URL, else its path with the query, else
// its path alone. A scripted reply is used once, before any standing route. A request
// that matches nothing fails as an unreachable host would.
class FakeTransport final : public Transport {
public:
    struct Reply {
        Response response;
        int latencyFrames = -1;  // -1: the transport's default
    };

    static Reply Ok(std::string body, int status = 200);
    static Reply Status(int status, std::string body = {});
    static Reply Fail(Result result, std::string error);

    // Makes a fake the transport until the next teardown.
    static FakeTransport& Install();

    void Route(const std::string& method, const std::string& target, Reply reply);
    void Script(const std::string& method, const std::string& target, Reply reply);
    // Frames from sending to the callback; at least 1.
    void SetLatency(int frames) { latency_ = frames < 1 ? 1 : frames; }
    // While held, nothing is answered: a server that has not replied yet.
    void Hold(bool hold) { hold_ = hold; }

    const std::vector<Request>& Requests() const { return requests_; }
    int Waiting() const { return static_cast<int>(waiting_.size()); }

    void Begin(RequestId id, const Request& request, Done done) override;
    void Abort(RequestId id) override;
    void Tick() override;

private:
    struct InFlight {
        RequestId id = 0;
        int framesLeft = 1;
        Response response;
        Done done;
    };
    const Reply* Find(const std::string& method, const std::string& url);

    std::map<std::pair<std::string, std::string>, Reply> routes_;
    std::map<std::pair<std::string, std::string>, std::deque<Reply>> scripts_;
    std::vector<Request> requests_;
    std::vector<InFlight> waiting_;
    Reply taken_;
    int latency_ = 1;
    bool hold_ = false;
};

}  // namespace eng::net
