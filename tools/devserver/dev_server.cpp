/*
 * Runs a small HTTP server on this machine that answers a config request and a time request, and
 * can be told to answer late, with junk or with an error. Settings are parsed from JSON and
 * checked, then handed to the server at construction or swapped in while it runs. Each request
 * copies them under a mutex, lets the reply mode act first, and then builds its normal answer. The
 * listening loop has its own thread, which stopping wakes, ends and joins.
 */
#include "tools/devserver/dev_server.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/json/json.h"
#include "engine/system/calendar.h"

namespace devserver {

using eng::json::Json;

namespace {

constexpr double kLongestSlowSeconds = 30;
// About 300 million years either way: far enough to send the game any absurd clock it
// must refuse, never near the int64 limit where adding it to the clock overflows.
constexpr std::int64_t kFarthestClockOffset = 10'000'000'000'000'000;

std::string Reply(const Json& data) { return eng::json::Dump(Json{{"code", 0}, {"msg", "success"}, {"data", data}}, -1); }

}  // namespace

// Fills a local Settings and moves it to out only after the last check, so a failure leaves the
// caller's value as it was and sets error.
bool Settings::FromText(const std::string& text, Settings& out, std::string& error) {
    Json doc;
    if (auto status = eng::json::Parse(text, doc); !status) {
        error = status.error;
        return false;
    }
    if (!doc.is_object()) {
        error = "settings are a JSON object";
        return false;
    }
    Settings s;
    if (doc.contains("config")) s.config = doc["config"];
    if (doc.contains("clockOffsetSeconds")) {
        const Json& offset = doc["clockOffsetSeconds"];
        // a whole number only: the library would cut 1.5 to 1 without a word
        const bool whole = offset.is_number_integer() &&
                           !(offset.is_number_unsigned() && offset.get<std::uint64_t>() > INT64_MAX);
        const std::int64_t seconds = whole ? offset.get<std::int64_t>() : 0;
        if (!whole || seconds < -kFarthestClockOffset || seconds > kFarthestClockOffset) {
            error = "\"clockOffsetSeconds\" is a whole number of seconds within 1e16 either way";
            return false;
        }
        s.clockOffsetSeconds = seconds;
    }
    if (doc.contains("reply")) {
        if (!doc["reply"].is_string()) {
            error = "\"reply\" is a text";
            return false;
        }
        s.reply = doc["reply"].get<std::string>();
    }
    if (doc.contains("slowSeconds")) {
        const Json& slow = doc["slowSeconds"];
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!slow.is_number() || !(slow.get<double>() >= 0 && slow.get<double>() <= kLongestSlowSeconds)) {
            error = "\"slowSeconds\" is a number of seconds from 0 to 30";
            return false;
        }
        s.slowSeconds = slow.get<double>();
    }
    // These last two checks look at s, not doc, so they cover the defaults of absent keys as well.
    if (!s.config.is_object()) {
        error = "\"config\" is an object";
        return false;
    }
    if (s.reply != "normal" && s.reply != "slow" && s.reply != "garbage" && s.reply != "error") {
        error = "\"reply\" is normal, slow, garbage or error";
        return false;
    }
    out = std::move(s);
    return true;
}

bool Settings::FromFile(const std::filesystem::path& path, Settings& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), out, error);
}

struct DevServer::Impl {
    httplib::Server server;
    std::thread thread;
    // Guards settings and stopped, which request handlers share with the owner's calls.
    std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    Settings settings;
    int port = 0;

    // Returns a copy, so one request sees the same settings throughout even if SetSettings runs
    // meanwhile.
    Settings Current() {
        std::lock_guard lock(mutex);
        return settings;
    }

    // The reply mode's part of every answer; true when the answer is already made.
    bool Misbehave(const Settings& s, httplib::Response& res) {
        if (s.reply == "slow") {
            std::unique_lock lock(mutex);
            // The cap is applied again because settings given to the constructor or SetSettings
            // need not have come through FromText.
            const auto wait = std::chrono::duration<double>(std::min(s.slowSeconds, kLongestSlowSeconds));
            // Waiting releases the mutex, so other requests and SetSettings go on. It ends early
            // once stopped is set, and the normal answer still follows.
            stopping.wait_for(lock, wait, [this] { return stopped; });
            return false;
        }
        if (s.reply == "garbage") {
            res.set_content("<html>upstream \x01\x02 not json {\"data\":", "text/html");
            return true;
        }
        if (s.reply == "error") {
            res.status = 500;
            res.set_content(R"({"code":500,"msg":"server error"})", "application/json");
            return true;
        }
        return false;
    }

    void Routes() {
        server.Get("/common/config/info", [this](const httplib::Request& req, httplib::Response& res) {
            const Settings s = Current();
            if (Misbehave(s, res)) return;
            if (!req.has_param("app_name") || !req.has_param("version")) {
                res.status = 400;
                res.set_content(R"({"code":400,"msg":"app_name and version are required"})", "application/json");
                return;
            }
            res.set_content(Reply(s.config), "application/json");
        });
        server.Post("/common/common/time", [this](const httplib::Request&, httplib::Response& res) {
            const Settings s = Current();
            if (Misbehave(s, res)) return;
            // An offset of -3600 reports a clock one hour behind. Both fields below come from this
            // one reading, so they agree.
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count() +
                             s.clockOffsetSeconds;
            Json data = {{"time", now}, {"date_time", eng::calendar::FormatLocal(now, "yyyy-MM-dd HH:mm:ss")}};
            res.set_content(Reply(data), "application/json");
        });
    }
};

DevServer::DevServer(Settings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
    impl_->Routes();
}

DevServer::~DevServer() { Stop(); }

// Port 0 lets the system pick a free one. Returns the bound port, or 0 if binding fails; while
// already started, it ignores the argument and returns the current port.
int DevServer::Start(int port) {
    if (impl_->thread.joinable()) return impl_->port;
    // loopback only: this server is for one machine's development runs and tests
    const int bound = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                                : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return 0;
    impl_->port = bound;
    // Binding is done by now, so the port is known before the blocking listen loop starts. The
    // wait below lets a Stop right after Start find a running server.
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::yield();
    return bound;
}

void DevServer::Stop() {
    {
        // Setting the flag under the lock keeps a slow handler from missing the wake-up between
        // its check and its sleep. Without that wake-up, the join could wait out the whole delay.
        std::lock_guard lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

std::string DevServer::Url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

// Applies from the next request; one that has already taken its copy, even if still in its slow
// wait, finishes with the old settings.
void DevServer::SetSettings(Settings settings) {
    std::lock_guard lock(impl_->mutex);
    impl_->settings = std::move(settings);
}

}  // namespace devserver
