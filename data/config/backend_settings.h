#pragma once

#include <string>

namespace Orvane {

// How the game reaches its backends; settings, never compiled in.
struct BackendSettings {
    // GAME_BACKEND_URL: the game backend (remote config, server time, share); empty: none.
    static std::string GameBackendUrl();
    // GAME_DATA_BACKEND_URL: the data backend (IP geography); empty: none.
    static std::string DataBackendUrl();
    // GAME_BACKEND_TIMEOUT: seconds a backend request may take before start-up goes on
    // without it; 5 when unset or unreadable.
    static float TimeoutSeconds();
    static constexpr float kDefaultTimeoutSeconds = 5.0f;
};

}  // namespace Orvane
