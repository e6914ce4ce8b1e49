#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/config/tesk_config.h"

namespace Orvane {

// The remote config's address: the game backend plus the path with the app id and version.
class ADURLRequest {
public:
    static constexpr char kPath[] = "/common/config/info?app_name={0}&version={1}";

    ADURLRequest(std::string name, std::string version)
        : appName(std::move(name)), version_(std::move(version)) {}
    std::string ToURLString() const;

private:
    std::string appName;
    std::string version_;
};

struct TeskRequest {
    // Fetches the remote config and sets TeskConfig::data to it, or to fresh defaults on any
    // failure (no backend, no answer within the backend time-out, an error status, an
    // unreadable reply). `done` runs once, always, on a later frame or at once without a backend.
    static void RequestTesk(std::function<void()> done);
    // Fresh defaults, logged.
    static void RequestLocalTesk();
};

// Reads a reply {"data": {...}} over the defaults. A key of the wrong JSON kind rejects the
// whole reply (nothing, with the key logged); a key that is null, too short or unreadable
// (dates, level numbers, level-id lists) keeps its default and is logged.
std::optional<TeskConfigData> ReadTeskJson(std::string_view text, std::string* error = nullptr);

}  // namespace Orvane
