#include "engine/net/http.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/net/net_detail.h"
#include "engine/net/transport.h"

namespace eng::net {
namespace {

struct Completion {
    RequestId id = 0;
    Response response;
};

// Filled by worker threads, emptied by the main thread.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Completion> items;
};

struct Pending {
    Callback callback;
    CancellationToken owner;
    std::int64_t sentFrame = 0;
};

struct State {
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    std::unique_ptr<Transport> transport;
    std::map<RequestId, Pending> pending;
    RequestId nextId = 1;
    int hook = 0;
    std::int64_t hookFrame = 0;
    std::int64_t lastPumpFrame = 0;
};

std::unique_ptr<State> g_state;

void Pump();

// The one place this module joins the loop. A loop reset drops every hook and winds the
// frame count back, so hook in again when that is seen.
void HookIntoLoop(State& s) {
    const bool loopWasReset = Time::FrameCount() < s.lastPumpFrame || Time::FrameCount() < s.hookFrame;
    if (s.hook != 0 && !loopWasReset) return;
    s.hook = loop::AddHook(Phase::Async, Pump);
    s.hookFrame = Time::FrameCount();
    s.lastPumpFrame = 0;
}

State& S() {
    if (!g_state) {
        g_state = std::make_unique<State>();
        teardown::Register([] {
            if (!g_state) return;
            if (g_state->hook != 0 && Time::FrameCount() >= g_state->lastPumpFrame &&
                Time::FrameCount() >= g_state->hookFrame) {
                loop::RemoveHook(g_state->hook);
            }
            g_state->pending.clear();
            g_state->transport.reset();  // joins its workers
            g_state.reset();
        });
    }
    HookIntoLoop(*g_state);
    return *g_state;
}

Transport& CurrentTransport(State& s) {
    if (!s.transport) s.transport = detail::MakeHttplibTransport();
    return *s.transport;
}

void Deliver(Pending& p, const Response& response) {
    if (!p.callback || p.owner.IsCancellationRequested()) return;
    try {
        p.callback(response);
    } catch (const std::exception& e) {
        log::Error(std::string("web reply handler failed: ") + e.what());
    } catch (...) {
        log::Error("web reply handler failed");
    }
}

void Pump() {
    auto& s = S();
    s.lastPumpFrame = Time::FrameCount();
    if (s.transport) s.transport->Tick();

    std::deque<Completion> ready;
    {
        std::lock_guard lock(s.inbox->mutex);
        ready.swap(s.inbox->items);
    }
    std::deque<Completion> later;
    for (auto& c : ready) {
        if (!g_state) return;  // a handler tore the world down
        auto it = g_state->pending.find(c.id);
        if (it == g_state->pending.end()) continue;
        if (it->second.sentFrame >= Time::FrameCount()) {
            // answered within the frame it was sent in: hand it out next frame
            later.push_back(std::move(c));
            continue;
        }
        Pending p = std::move(it->second);
        g_state->pending.erase(it);
        Deliver(p, c.response);
    }
    if (!later.empty() && g_state) {
        std::lock_guard lock(g_state->inbox->mutex);
        for (auto it = later.rbegin(); it != later.rend(); ++it) g_state->inbox->items.push_front(std::move(*it));
    }
    detail::PumpTcp();
}

char HexDigit(int v) { return "0123456789ABCDEF"[v & 15]; }

void AppendEncoded(std::string& out, const std::string& text) {
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HexDigit(c >> 4);
            out += HexDigit(c);
        }
    }
}

}  // namespace

void detail::EnsureHooked() { S(); }

const char* ToString(Result result) {
    switch (result) {
        case Result::Success: return "Success";
        case Result::ConnectionError: return "ConnectionError";
        case Result::ProtocolError: return "ProtocolError";
        case Result::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

Request Get(std::string url, float timeoutSeconds) {
    Request r;
    r.url = std::move(url);
    r.timeoutSeconds = timeoutSeconds;
    return r;
}

Request PostForm(std::string url, const Fields& fields, float timeoutSeconds) {
    return Post(std::move(url), FormEncode(fields), "application/x-www-form-urlencoded", timeoutSeconds);
}

Request Post(std::string url, std::string body, std::string contentType, float timeoutSeconds) {
    Request r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.timeoutSeconds = timeoutSeconds;
    return r;
}

std::string FormEncode(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

RequestId Send(Request request, Callback callback, CancellationToken owner) {
    auto& s = S();
    const RequestId id = s.nextId++;
    s.pending[id] = Pending{std::move(callback), std::move(owner), Time::FrameCount()};
    std::weak_ptr<Inbox> inbox = s.inbox;
    CurrentTransport(s).Begin(id, request, [inbox, id](Response response) {
        auto box = inbox.lock();
        if (!box) return;
        {
            std::lock_guard lock(box->mutex);
            box->items.push_back(Completion{id, std::move(response)});
        }
        box->arrived.notify_all();
    });
    return id;
}

void Cancel(RequestId id) {
    if (!g_state) return;
    if (g_state->pending.erase(id) > 0 && g_state->transport) g_state->transport->Abort(id);
}

int InFlight() { return g_state ? static_cast<int>(g_state->pending.size()) : 0; }

void SetTransport(std::unique_ptr<Transport> transport) {
    auto& s = S();
    s.pending.clear();
    s.transport = std::move(transport);
    // replies of the old transport would land on new requests' ids
    std::lock_guard lock(s.inbox->mutex);
    s.inbox->items.clear();
}

bool WaitForReply(int milliseconds) {
    auto inbox = S().inbox;
    std::unique_lock lock(inbox->mutex);
    return inbox->arrived.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                   [&] { return !inbox->items.empty(); });
}

std::string BackendBaseUrl() {
    const char* value = std::getenv("GAME_BACKEND_URL");
    std::string url = value != nullptr ? value : "";
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace eng::net
