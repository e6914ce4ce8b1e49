#include "data/config/backend_settings.h"

#include <cstdlib>

#include "engine/core/number.h"
#include "engine/net/http.h"

namespace Orvane {

std::string BackendSettings::GameBackendUrl() {
    return eng::net::BackendBaseUrl();
}

std::string BackendSettings::DataBackendUrl() {
    const char* value = std::getenv("GAME_DATA_BACKEND_URL");
    std::string url = value != nullptr ? value : "";
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

float BackendSettings::TimeoutSeconds() {
    const char* value = std::getenv("GAME_BACKEND_TIMEOUT");
    if (value == nullptr) return kDefaultTimeoutSeconds;
    const auto seconds = eng::number::ParseFloat(value);
    if (!seconds || !(*seconds > 0.0f) || *seconds > 600.0f) return kDefaultTimeoutSeconds;
    return *seconds;
}

}  // namespace Orvane
