/*
 * Holds the host in use and a queue of messages for scene objects. Sending only appends to the
 * queue under a lock; once per frame the pump ticks the host, takes at most one message and calls
 * the named method on the target object. The state is made on first use and ties itself to the
 * loop whenever it is reached through S(), which is for the main thread only.
 */
#include "engine/host/host.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/core/guard.h"
#include "engine/core/lazy.h"
#include "engine/core/log.h"
#include "engine/loop/loop.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace eng::host {
namespace {

class UnavailableHost final : public Host {
public:
    bool IsAvailable() const override { return false; }
    std::string CallStatic(std::string_view, const Args&) override { return {}; }
    std::string Call(std::string_view, const Args&) override { return {}; }
};

struct Message {
    std::string object;
    std::string method;
    std::string arg;
};

// Messages may come from the activity's threads; everything else is the main thread's.
struct Mailbox {
    std::mutex mutex;
    std::deque<Message> messages;
};

// Set while the state exists, so senders on other threads never touch it.
std::atomic<bool> g_ready{false};

Mailbox& Box();

struct State {
    std::unique_ptr<Host> host = MakeUnavailable();
    loop::ModuleHooks hooks;

    // From here on a send from another thread goes straight to the mailbox without touching this
    // state.
    State() { g_ready = true; }
    ~State() {
        // The pump leaves the loop before anything else is taken down. Messages still waiting are
        // thrown away, so they cannot reach the scene of a later start.
        hooks.Remove();
        g_ready = false;
        std::lock_guard lock(Box().mutex);
        Box().messages.clear();
    }
};

Mailbox& Box() {
    static Mailbox box;
    return box;
}

Lazy<State> g_state;

void Pump();

// The one place this module joins the loop; after a loop reset it joins again.
void HookIntoLoop(State& s) {
    s.hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Pump, Pump); });
}

// The way to the state for the main thread: each access also makes sure that the pump is in the
// loop.
State& S() {
    auto& s = g_state.Get();
    HookIntoLoop(s);
    return s;
}

void Deliver(const Message& m) {
    GameObject* target = GameObject::Find(m.object);
    if (target == nullptr) {
        log::Warning("host message " + m.method + " for missing object " + m.object + " dropped");
        return;
    }
    ComponentRegistry::SendMessage(*target, m.method, &m.arg);
}

void Pump() {
    auto& s = S();
    // Ticks before the queue is read, so an answer sent during the tick can go out in the same
    // frame if nothing is waiting ahead of it.
    Guarded("host tick", [&] { s.host->Tick(); });
    Message next;
    {
        // The lock covers only the removal. The receiver may send a message itself, which takes
        // the same mutex and would deadlock if it were still held during Deliver.
        std::lock_guard lock(Box().mutex);
        if (Box().messages.empty()) return;
        next = std::move(Box().messages.front());
        Box().messages.pop_front();
    }
    Deliver(next);
}

}  // namespace

Host& Current() { return *S().host; }

// A null host becomes the unavailable one, so Current always has something to refer to. The
// previous host is destroyed here, and references to it end.
void Install(std::unique_ptr<Host> host) { S().host = host ? std::move(host) : MakeUnavailable(); }

std::unique_ptr<Host> MakeUnavailable() { return std::make_unique<UnavailableHost>(); }

void SendToObject(std::string object, std::string method, std::string arg) {
    // the first use of the module is the main thread's (start-up installs the host)
    if (!g_ready) S();
    {
        std::lock_guard lock(Box().mutex);
        Box().messages.push_back(Message{std::move(object), std::move(method), std::move(arg)});
    }
}

int MessagesWaiting() {
    S();
    std::lock_guard lock(Box().mutex);
    return static_cast<int>(Box().messages.size());
}

namespace {

// Writes numbers and booleans bare and texts in quotes, so 3 and "3" stay apart in the log.
void AppendArg(std::string& out, const Arg& arg) {
    if (const int* n = std::get_if<int>(&arg)) {
        out += std::to_string(*n);
    } else if (const bool* b = std::get_if<bool>(&arg)) {
        out += *b ? "true" : "false";
    } else {
        // line breaks escaped, so that a pretty-printed JSON argument stays on its log line
        out += '"';
        for (const char c : std::get<std::string>(arg)) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += c;
            }
        }
        out += '"';
    }
}

// Builds "name(a, b)". With countTexts set, a text of 64 bytes becomes "text of 64 characters",
// while numbers and booleans are still written out.
std::string DescribeWith(std::string_view method, const Args& args, bool countTexts) {
    std::string out(method);
    out += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        const std::string* text = std::get_if<std::string>(&args[i]);
        if (countTexts && text != nullptr) {
            out += "text of " + std::to_string(text->size()) + " characters";
        } else {
            AppendArg(out, args[i]);
        }
    }
    out += ')';
    return out;
}

}  // namespace

std::string Describe(std::string_view method, const Args& args) {
    return DescribeWith(method, args, false);
}

std::string DescribeShape(std::string_view method, const Args& args) {
    return DescribeWith(method, args, true);
}

}  // namespace eng::host
