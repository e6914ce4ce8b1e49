#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/json/json_types.h"

namespace devserver {

// What the development backend answers, read from a JSON file:
//   {
//     "config": { ... },          the remote config's "data": any of the game's settings keys
//                                 (GM switch, SYSTEM_LEVEL unlock levels, FESTIVAL_TIME, EASTER_TIME, ...)
//     "clockOffsetSeconds": 0,    added to this machine's clock in the server-time reply
//     "reply": "normal",          or "slow" (answer after slowSeconds), "garbage" (a body that is no
//                                 JSON), "error" (status 500)
//     "slowSeconds": 2
//   }
struct Settings {
    eng::json::Json config = eng::json::Json::object();
    std::int64_t clockOffsetSeconds = 0;
    std::string reply = "normal";
    double slowSeconds = 2;

    // False with the reason when the text is not such an object.
    static bool FromText(const std::string& text, Settings& out, std::string& error);
    static bool FromFile(const std::filesystem::path& path, Settings& out, std::string& error);
};

// The game backend's two requests on 127.0.0.1 only:
//   GET  /common/config/info?app_name=..&version=..  {"code":0,"msg":"success","data":{config}}
//   POST /common/common/time                         {"code":0,"msg":"success","data":{"time":s,"date_time":"yyyy-MM-dd HH:mm:ss"}}
class DevServer {
public:
    explicit DevServer(Settings settings);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) on a thread of its own; the port, or 0.
    int Start(int port = 0);
    // Ends waiting slow answers at once and stops listening.
    void Stop();
    // "http://127.0.0.1:<port>"
    std::string Url() const;
    void SetSettings(Settings settings);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
