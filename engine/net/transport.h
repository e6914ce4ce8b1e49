#pragma once

#include <functional>
#include <memory>

#include "engine/net/http.h"

namespace eng::net {

// What carries requests. The default one runs them over cpp-httplib on worker threads;
// tests install a fake. Begin is called on the main thread; `done` may be called from
// any thread, once, and is harmless after the request was cancelled.
class Transport {
public:
    using Done = std::function<void(Response)>;
    virtual ~Transport() = default;
    virtual void Begin(RequestId id, const Request& request, Done done) = 0;
    // The request is no longer wanted: stop it if that is cheap.
    virtual void Abort(RequestId) {}
    // Once per frame in the async phase, before replies are handed out.
    virtual void Tick() {}
};

// Replaces the transport until the next teardown; requests in flight are dropped.
void SetTransport(std::unique_ptr<Transport> transport);

// Blocks the calling thread until a reply is waiting to be handed out or the time is up;
// for loopback tests, which must wait for real sockets. True when one is waiting.
bool WaitForReply(int milliseconds);

}  // namespace eng::net
