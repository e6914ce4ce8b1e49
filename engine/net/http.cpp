/*
 * Sends web requests through a replaceable transport and hands the replies to callbacks on the
 * main thread. Send files the callback under a new id and gives the transport a function that does
 * no more than post the reply to a locked inbox, so worker threads stay clear of the pending map.
 * Pump, run in the loop's async phase, ticks the transport, empties the inbox and calls back for
 * ids still pending; an id no longer in the map was cancelled. A handler may destroy the shared
 * state, so delivery checks that it still exists after each callback.
 */
#include "engine/net/http.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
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
    std::uint64_t sentGeneration = 0;  // a loop reset winds frame numbers back
};

struct State {
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    std::unique_ptr<Transport> transport;
    std::map<RequestId, Pending> pending;
    RequestId nextId = 1;
    loop::ModuleHooks hooks;

    // The hook goes first, so the loop cannot pump a half-destroyed state. The inbox outlives this
    // body, so a worker that finishes while the transport joins it can still post its reply.
    ~State() {
        hooks.Remove();
        pending.clear();
        transport.reset();  // joins its workers
    }
};

Lazy<State> g_state;

void Pump();

// The one place this module joins the loop; after a loop reset it joins again.
void HookIntoLoop(State& s) {
    s.hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Async, Pump); });
}

State& S() {
    auto& s = g_state.Get();
    HookIntoLoop(s);
    return s;
}

Transport& CurrentTransport(State& s) {
    if (!s.transport) s.transport = detail::MakeHttplibTransport();
    return *s.transport;
}

void Deliver(Pending& p, const Response& response) {
    // The owner is checked at delivery, so one cancelled while its reply lay in the inbox still
    // gets no call.
    if (!p.callback || p.owner.IsCancellationRequested()) return;
    Guarded("web reply handler", [&] { p.callback(response); });
}

// Hands out the replies waiting in the inbox; false when a handler tore the world down.
bool DeliverReplies(State& s) {
    std::deque<Completion> ready;
    {
        std::lock_guard lock(s.inbox->mutex);
        ready.swap(s.inbox->items);
    }
    std::deque<Completion> later;
    for (auto& c : ready) {
        State* now = g_state.Peek();
        if (now != &s) return false;  // a handler tore the world down
        auto it = now->pending.find(c.id);
        if (it == now->pending.end()) continue;
        // Sent in frame 7 and answered before that frame's pump: 7 >= 7, so it waits; in frame 8
        // it goes out. After a loop reset the numbers restart, and without the generation check a
        // request sent in frame 500 would wait for frame 501.
        if (it->second.sentGeneration == loop::Generation() && it->second.sentFrame >= Time::FrameCount()) {
            // answered within the frame it was sent in: hand it out next frame
            later.push_back(std::move(c));
            continue;
        }
        // Taken out of the map before the call, so the handler can send or cancel freely and
        // InFlight no longer counts this request.
        Pending p = std::move(it->second);
        now->pending.erase(it);
        Deliver(p, c.response);
    }
    if (g_state.Peek() != &s) return false;
    if (!later.empty()) {
        std::lock_guard lock(s.inbox->mutex);
        // Pushed in reverse to keep the order: held replies a, b and a newer c end up as a, b, c.
        for (auto it = later.rbegin(); it != later.rend(); ++it) s.inbox->items.push_front(std::move(*it));
    }
    return true;
}

void Pump() {
    auto& s = S();
    // Ticked before the inbox is looked at, so a reply posted during Tick can go out in this same
    // frame. With no transport yet, none is built just for pumping.
    if (s.transport) s.transport->Tick();
    bool waiting = false;
    {
        std::lock_guard lock(s.inbox->mutex);
        waiting = !s.inbox->items.empty();
    }
    // an empty frame builds nothing: a deque allocates even when empty
    if (waiting && !DeliverReplies(s)) return;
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

// Pump also drives the TCP side, so this joins the loop even when no web request was sent.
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
        // A pair adds at least "=", so a non-empty out marks a later pair even after an empty name
        // and value.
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
    s.pending[id] = Pending{std::move(callback), std::move(owner), Time::FrameCount(), loop::Generation()};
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
    State* s = g_state.Peek();
    // Erasing the entry is what silences the callback, since a reply may already be in the inbox.
    // Abort merely spares the transport work; an unknown or answered id does nothing.
    if (s != nullptr && s->pending.erase(id) > 0 && s->transport) s->transport->Abort(id);
}

int InFlight() { return g_state.Peek() != nullptr ? static_cast<int>(g_state.Peek()->pending.size()) : 0; }

void SetTransport(std::unique_ptr<Transport> transport) {
    auto& s = S();
    s.pending.clear();
    // The assignment destroys the old transport before the inbox is cleared below. A null
    // transport makes the next Send build the default one.
    s.transport = std::move(transport);
    // replies of the old transport would land on new requests' ids
    std::lock_guard lock(s.inbox->mutex);
    s.inbox->items.clear();
}

bool WaitForReply(int milliseconds) {
    auto inbox = S().inbox;
    std::unique_lock lock(inbox->mutex);
    // Returns at once if a reply is already there. It hands nothing out; that takes a later Pump.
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
